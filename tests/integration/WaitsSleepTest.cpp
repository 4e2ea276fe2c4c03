// A solve's waits leave the processor alone: in the pause of a move (delay
// factor 20: 400 ms) and between the frames of an animated move, the
// user-interface thread sleeps until it has something to do. Told by the
// thread's processor time, which a wait that polls without sleeping uses up
// whole.
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

#include "platform/Messages.h"
#include "puzzle/State.h"

#include <QCheckBox>
#include <QPushButton>

#include <chrono>
#include <ctime>

namespace hanoi::itest {
namespace {

// The processor time the calling thread has used so far, in microseconds.
std::int64_t ThreadProcessorTime()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::int64_t{used.tv_sec} * 1'000'000 + used.tv_nsec / 1000;
}

std::int64_t WallTime()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct SleepCase : test::NamedCase {
    bool animated;
    // The most of the first move's time the thread may spend on the
    // processor, in percent: drawing the frames of a flight takes some.
    int percentAtMost;
};

class WaitsSleep : public WindowEvents, public ::testing::WithParamInterface<SleepCase> {
protected:
    // The steady clock: this is about the real waiting.
    void SetUp() override
    {
        WindowEvents::SetUp();
        previous_ = platform::UsePaceClock(nullptr);
    }
    void TearDown() override
    {
        platform::UsePaceClock(previous_);
        WindowEvents::TearDown();
    }

private:
    platform::PaceClock *previous_ = nullptr;
};

TEST_P(WaitsSleep, TheThreadSleepsThroughAMovesWaits)
{
    const SleepCase &c = GetParam();
    showWindow();
    SetUpSolve(ui, false, 5, 20, false);
    SetChecked(ui.get<"CB1">(), c.animated);

    std::int64_t wall = 0;
    std::int64_t used = 0;
    WhileProcessing stopper([&] {
        if (MoveCount != 1)
            return false;
        wall += WallTime();
        used += ThreadProcessorTime();
        Click(ui.get<"Button2">()); // "Stop"
        return true;
    });
    wall = -WallTime();
    used = -ThreadProcessorTime();
    Click(ui.get<"Button2">());
    ASSERT_TRUE(stopper.done());
    ASSERT_EQ(MoveCount, 1);
    EXPECT_GE(wall, c.animated ? 500'000 : 400'000) << "the move did not take its time";
    EXPECT_LT(used * 100, wall * c.percentAtMost)
        << "the thread was on the processor " << used / 1000 << " ms of the move's " << wall / 1000 << " ms";
}

INSTANTIATE_TEST_SUITE_P(Moves, WaitsSleep,
                         ::testing::Values(SleepCase{"Pause", false, 20}, SleepCase{"Flight", true, 50}),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
