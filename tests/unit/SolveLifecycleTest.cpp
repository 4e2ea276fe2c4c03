// The solves' life cycle on its own, with a fake solve run that behaves as
// the real one does towards it (the stop flag, the two reports) and
// re-enters it the way clicks handled during a solve do.
#include "puzzle/State.h"
#include "window/SolveLifecycle.h"

#include "../support/NamedCases.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace hanoi {
namespace {

class SolveLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }
    void TearDown() override { ResetState(); }

    // A solve run as RunSolve is one: it starts only while Idle, reports
    // that it began, does `during` as its moves would let events in, and
    // reports that it ended.
    SolveLifecycle::Run fakeRun(std::function<void()> during = {})
    {
        return [this, during](const SolveReport &report) {
            ++runs;
            if (!Idle)
                return;
            Idle = false;
            report(true);
            deepest = std::max(deepest, lifecycle.nested());
            if (during)
                during();
            Idle = true;
            report(false);
        };
    }

    SolveLifecycle lifecycle;
    QSignalSpy captions{&lifecycle, &SolveLifecycle::runningChanged};
    QSignalSpy begun{&lifecycle, &SolveLifecycle::solveBegun};
    QSignalSpy reports{&lifecycle, &SolveLifecycle::boardReportDue};
    QSignalSpy closes{&lifecycle, &SolveLifecycle::closeDue};
    QSignalSpy waitingStarts{&lifecycle, &SolveLifecycle::waitingStartDue};
    int runs = 0;
    int deepest = 0;
};

// The captions the button showed, in order: true for "Stop".
std::vector<bool> Captions(const QSignalSpy &spy)
{
    std::vector<bool> shown;
    for (const QList<QVariant> &signal : spy)
        shown.push_back(signal.at(0).toBool());
    return shown;
}

TEST_F(SolveLifecycleTest, ASolveRunsOnceAndTellsItsBeginningAndEnd)
{
    bool activeDuring = false;
    lifecycle.startOrStop(fakeRun([&] { activeDuring = lifecycle.active() && lifecycle.busy(); }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(activeDuring);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(Captions(captions), (std::vector<bool>{true, false}));
    EXPECT_EQ(begun.count(), 1);
    EXPECT_EQ(reports.count(), 2) << "at the start and at the end";
    EXPECT_FALSE(lifecycle.active());
    EXPECT_EQ(lifecycle.nested(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(closes.count() + waitingStarts.count(), 0);
}

TEST_F(SolveLifecycleTest, SolutionDuringASolveIsTheStopRequest)
{
    lifecycle.startOrStop(fakeRun([&] {
        lifecycle.startOrStop(fakeRun());
        EXPECT_TRUE(Idle) << "the running solve is asked to stop";
        EXPECT_FALSE(lifecycle.busy());
        EXPECT_TRUE(lifecycle.active()) << "still on the stack while it unwinds";
    }));
    EXPECT_EQ(runs, 1) << "the second click started nothing";
    EXPECT_EQ(Captions(captions), (std::vector<bool>{true, false, false}));
}

// "Solution" clicked again and again while each solve, once stopped,
// unwinds: the solves nest up to the bound, the next start waits for the
// stack to unwind and then starts once.
TEST_F(SolveLifecycleTest, StartsPastTheDeepestNestingWaitForTheStackToUnwind)
{
    std::function<void()> clickAgain = [&] {
        Idle = true; // "Stop"
        lifecycle.startOrStop(fakeRun(clickAgain));
    };
    lifecycle.startOrStop(fakeRun(clickAgain));
    EXPECT_EQ(deepest, SolveLifecycle::kMaxNestedSolves);
    EXPECT_EQ(runs, SolveLifecycle::kMaxNestedSolves);
    EXPECT_TRUE(lifecycle.active()) << "a start waits";
    EXPECT_TRUE(lifecycle.busy());
    EXPECT_TRUE(captions.last().at(0).toBool()) << "the button offers Stop while a start waits";
    EXPECT_EQ(waitingStarts.count(), 0) << "nothing starts inside the click's handling";

    QCoreApplication::processEvents();
    EXPECT_EQ(waitingStarts.count(), 1);
    EXPECT_FALSE(lifecycle.active());
    QCoreApplication::processEvents();
    EXPECT_EQ(waitingStarts.count(), 1);
}

// What the other handlers do to a waiting start: Reset (stop) and "Stop"
// drop it, a close drops it too.
struct DropCase : test::NamedCase {
    std::function<void(SolveLifecycle &)> act;
};

class WaitingStart : public SolveLifecycleTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(WaitingStart, IsDroppedAndNeverStarts)
{
    std::function<void()> clickAgain = [&] {
        Idle = true;
        lifecycle.startOrStop(fakeRun(clickAgain));
        if (lifecycle.nested() == SolveLifecycle::kMaxNestedSolves && lifecycle.busy() && Idle) {
            GetParam().act(lifecycle);
            EXPECT_FALSE(lifecycle.busy());
        }
    };
    lifecycle.startOrStop(fakeRun(clickAgain));
    EXPECT_FALSE(captions.last().at(0).toBool()) << "the button offers Solution again";
    QCoreApplication::processEvents();
    EXPECT_EQ(waitingStarts.count(), 0);
    EXPECT_FALSE(lifecycle.active());
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, WaitingStart,
    ::testing::Values(DropCase{"Stop", [](SolveLifecycle &l) { l.startOrStop([](const SolveReport &) { FAIL(); }); }},
                      DropCase{"Reset", [](SolveLifecycle &l) { EXPECT_TRUE(l.stop()); }},
                      DropCase{"Close", [](SolveLifecycle &l) { EXPECT_FALSE(l.requestClose()); }}),
    test::CaseName);

TEST_F(SolveLifecycleTest, StopReportsWhetherThereWasAnythingToStop)
{
    EXPECT_FALSE(lifecycle.stop());
    bool stopped = false;
    lifecycle.startOrStop(fakeRun([&] {
        stopped = lifecycle.stop();
        EXPECT_TRUE(Idle);
        EXPECT_FALSE(lifecycle.stop()) << "already stopped";
    }));
    EXPECT_TRUE(stopped);
}

TEST_F(SolveLifecycleTest, ACloseWaitsForTheStackToUnwindAndNoSolveStartsMeanwhile)
{
    EXPECT_TRUE(lifecycle.requestClose()) << "nothing to wait for";

    SolveLifecycle during;
    QSignalSpy closeLater(&during, &SolveLifecycle::closeDue);
    int started = 0;
    during.startOrStop([&](const SolveReport &report) {
        Idle = false;
        report(true);
        EXPECT_FALSE(during.requestClose());
        EXPECT_TRUE(Idle) << "the close asks the solve to stop";
        during.startOrStop([&](const SolveReport &) { ++started; });
        Idle = true;
        report(false);
    });
    EXPECT_EQ(started, 0);
    EXPECT_EQ(closeLater.count(), 0) << "not inside the click's handling";
    QCoreApplication::processEvents();
    EXPECT_EQ(closeLater.count(), 1);
}

TEST_F(SolveLifecycleTest, TheBoardIsReportedNowAndThenWhileASolveRuns)
{
    // A short period of reports, so that a few of them pass in moments.
    constexpr int kPeriodMs = 5;
    SolveLifecycle quick(nullptr, kPeriodMs);
    QSignalSpy quickReports(&quick, &SolveLifecycle::boardReportDue);
    int duringRun = 0;
    quick.startOrStop([&](const SolveReport &report) {
        Idle = false;
        report(true);
        const int before = quickReports.count();
        // Events let in as a solve lets them in, until the timer reports.
        EXPECT_TRUE(quickReports.wait(100 * kPeriodMs)) << "no report while the solve ran";
        duringRun = quickReports.count() - before;
        Idle = true;
        report(false);
    });
    EXPECT_GE(duringRun, 1);
    const int afterEnd = quickReports.count();
    QTest::qWait(4 * kPeriodMs);
    EXPECT_EQ(quickReports.count(), afterEnd) << "no reports once the solves have ended";
}

} // namespace
} // namespace hanoi
