// Waiting that keeps the desktop answered: during a wait, posted work (a
// repaint, a screen reader's request) is done, but no timer runs and the
// player's clicks and keys wait, in their order, for the next turn of the
// event loop.
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace {

// Records the presses that reach it.
class PressLog : public QWidget {
public:
    std::vector<int> pressedAt; // x of each press, in order

protected:
    void mousePressEvent(QMouseEvent *event) override { pressedAt.push_back(static_cast<int>(event->position().x())); }
};

void PostPress(QWidget *target, int x)
{
    const QPointF at(x, 1);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, target->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

// How often the calling thread has gone to sleep and been woken, or been
// taken off the processor, so far (the kernel's counts for the thread).
long ThreadWakeUps()
{
    std::ifstream status("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

// The processor time the calling thread has used so far, in microseconds.
std::int64_t ThreadProcessorTime()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::int64_t{used.tv_sec} * 1'000'000 + used.tv_nsec / 1000;
}

class WaitAnswering : public ::testing::Test {
protected:
    // The steady clock: these tests are about the real waiting.
    void SetUp() override { previous_ = platform::UsePaceClock(nullptr); }
    void TearDown() override { platform::UsePaceClock(previous_); }

private:
    platform::PaceClock *previous_ = nullptr;
};

TEST_F(WaitAnswering, DoesPostedWorkButHoldsInputAndTimersTillTheNextTurn)
{
    PressLog widget;
    PostPress(&widget, 1);
    PostPress(&widget, 2);
    bool posted = false;
    QMetaObject::invokeMethod(&widget, [&] { posted = true; }, Qt::QueuedConnection);
    bool timed = false;
    QTimer::singleShot(1, &widget, [&] { timed = true; });

    const std::int64_t deadline = platform::NowMicroseconds() + 20'000;
    platform::WaitAnswering(deadline);
    EXPECT_GE(platform::NowMicroseconds(), deadline);
    EXPECT_TRUE(posted) << "a posted request waited";
    EXPECT_FALSE(timed) << "a timer ran during the wait";
    EXPECT_TRUE(widget.pressedAt.empty()) << "a click was handled during the wait";

    // A press posted during a second wait comes after the held ones.
    QMetaObject::invokeMethod(&widget, [&] { PostPress(&widget, 3); }, Qt::QueuedConnection);
    platform::Pause(5);
    EXPECT_TRUE(widget.pressedAt.empty());

    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.pressedAt, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return timed; }, 1000));
}

TEST_F(WaitAnswering, AHeldClickForAWidgetThatIsGoneIsDropped)
{
    auto *gone = new PressLog;
    PressLog stays;
    PostPress(gone, 1);
    PostPress(&stays, 2);
    QMetaObject::invokeMethod(&stays, [gone] { delete gone; }, Qt::QueuedConnection);
    platform::Pause(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(stays.pressedAt, (std::vector<int>{2}));
}

TEST_F(WaitAnswering, APassedDeadlineReturnsAtOnceWithoutTouchingTheQueue)
{
    PressLog widget;
    bool posted = false;
    QMetaObject::invokeMethod(&widget, [&] { posted = true; }, Qt::QueuedConnection);
    platform::WaitAnswering(platform::NowMicroseconds() - 1);
    EXPECT_FALSE(posted);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posted);
}

// A wait sleeps through: a long wait with nothing to answer wakes the
// thread a few times, not once per slice of a fixed length, and takes
// next to no processor time, also while a timer of the program's comes due
// again and again (it waits, and runs once after the wait); a request
// that arrives is answered at once, in the middle of the wait.
TEST_F(WaitAnswering, SleepsUntilTheDeadlineOrARequest)
{
    QCoreApplication::processEvents();
    long before = ThreadWakeUps();
    std::int64_t used = ThreadProcessorTime();
    std::int64_t deadline = platform::NowMicroseconds() + 200'000;
    platform::WaitAnswering(deadline);
    EXPECT_GE(platform::NowMicroseconds(), deadline);
    EXPECT_LE(ThreadWakeUps() - before, 10) << "the wait woke the thread more often than anything asked";
    EXPECT_LT(ThreadProcessorTime() - used, 20'000) << "the wait kept the processor busy";

    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    used = ThreadProcessorTime();
    deadline = platform::NowMicroseconds() + 200'000;
    platform::WaitAnswering(deadline);
    EXPECT_GE(platform::NowMicroseconds(), deadline);
    EXPECT_LT(ThreadProcessorTime() - used, 20'000) << "the wait kept the processor busy while a timer came due";
    EXPECT_EQ(ticks, 0) << "a timer ran during the wait";
    // The ten times it came due are delivered once (a tick of its own may
    // just have come due as well).
    QCoreApplication::processEvents();
    EXPECT_GE(ticks, 1) << "the timer that came due during the wait did not run after it";
    EXPECT_LE(ticks, 2) << "the timer ran once for each time it came due during the wait";

    // A request from another thread 50 ms into a wait of a second.
    QObject receiver;
    std::atomic<std::int64_t> answeredAt{0};
    const std::int64_t start = platform::NowMicroseconds();
    std::thread asker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QMetaObject::invokeMethod(&receiver, [&] { answeredAt = platform::NowMicroseconds(); },
                                  Qt::BlockingQueuedConnection);
    });
    platform::WaitAnswering(start + 1'000'000);
    asker.join();
    ASSERT_NE(answeredAt, 0);
    EXPECT_LT(answeredAt - start, 500'000) << "the request waited for the end of the wait";
}

} // namespace
