// Waiting that keeps the desktop answered: during a wait, posted work (a
// repaint, a screen reader's request) is done and timers run, but the
// player's clicks and keys, and the work handed to RunWhenNotWaiting (what
// an assistive tool asks for), wait, in their order, for the next turn of
// the event loop.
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

TEST_F(WaitAnswering, DoesPostedWorkAndTimersButHoldsInputAndActionsTillTheNextTurn)
{
    PressLog widget;
    // The held work, each as 100 + the presses handled before it.
    std::vector<int> order;
    PostPress(&widget, 1);
    bool posted = false;
    QMetaObject::invokeMethod(&widget, [&] { posted = true; }, Qt::QueuedConnection);
    bool timed = false;
    QTimer::singleShot(1, &widget, [&] {
        timed = true;
        // What a timer or a tool's request hands on during the wait waits
        // with the input, in its place between the presses.
        platform::RunWhenNotWaiting(&widget, [&] { order.push_back(100 + static_cast<int>(widget.pressedAt.size())); });
        PostPress(&widget, 2);
    });
    QMetaObject::invokeMethod(&widget, [&] {
        EXPECT_TRUE(platform::Waiting());
        platform::RunWhenNotWaiting(&widget, [&] { order.push_back(100 + static_cast<int>(widget.pressedAt.size())); });
    }, Qt::QueuedConnection);

    const std::int64_t deadline = platform::NowMicroseconds() + 20'000;
    platform::WaitAnswering(deadline);
    EXPECT_GE(platform::NowMicroseconds(), deadline);
    EXPECT_FALSE(platform::Waiting());
    EXPECT_TRUE(posted) << "a posted request waited";
    EXPECT_TRUE(timed) << "a timer that came due waited for the end of the wait";
    EXPECT_TRUE(widget.pressedAt.empty()) << "a click was handled during the wait";
    EXPECT_TRUE(order.empty()) << "work handed on during the wait was done during it";

    // A press posted during a second wait comes after the held ones.
    QMetaObject::invokeMethod(&widget, [&] { PostPress(&widget, 3); }, Qt::QueuedConnection);
    platform::Pause(5);
    EXPECT_TRUE(widget.pressedAt.empty());
    EXPECT_TRUE(order.empty());

    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.pressedAt, (std::vector<int>{1, 2, 3}));
    // The first work was handed on after the first press arrived, the
    // second after the second, and each was done in its place.
    EXPECT_EQ(order, (std::vector<int>{101, 101}));

    // Outside a wait the work is done at once.
    order.clear();
    platform::RunWhenNotWaiting(&widget, [&] { order.push_back(7); });
    EXPECT_EQ(order, (std::vector<int>{7}));
}

TEST_F(WaitAnswering, HeldWorkForAnObjectThatIsGoneIsDropped)
{
    auto *gone = new QObject;
    QObject stays;
    std::vector<int> done;
    QMetaObject::invokeMethod(&stays, [&] {
        platform::RunWhenNotWaiting(gone, [&] { done.push_back(1); });
        platform::RunWhenNotWaiting(&stays, [&] { done.push_back(2); });
        delete gone;
    }, Qt::QueuedConnection);
    platform::Pause(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(done, (std::vector<int>{2}));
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
// again and again (it runs at its times, and the wait sleeps between); a
// request that arrives is answered at once, in the middle of the wait.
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
    ticker.setTimerType(Qt::PreciseTimer);
    std::vector<std::int64_t> tickedAt;
    QObject::connect(&ticker, &QTimer::timeout, [&] { tickedAt.push_back(platform::NowMicroseconds()); });
    const std::int64_t start = platform::NowMicroseconds();
    ticker.start(20);
    before = ThreadWakeUps();
    used = ThreadProcessorTime();
    deadline = start + 200'000;
    platform::WaitAnswering(deadline);
    EXPECT_GE(platform::NowMicroseconds(), deadline);
    EXPECT_LT(ThreadProcessorTime() - used, 20'000) << "the wait kept the processor busy while a timer came due";
    EXPECT_LE(ThreadWakeUps() - before, 40) << "the wait woke the thread more often than the timer asked";
    // It came due ten times and ran each time, at its time.
    ASSERT_GE(tickedAt.size(), 9u) << "a timer did not run during the wait";
    EXPECT_LE(tickedAt.size(), 10u);
    for (std::size_t i = 0; i < tickedAt.size(); ++i)
        EXPECT_GE(tickedAt[i] - start, static_cast<std::int64_t>(i + 1) * 20'000) << "tick " << i << " came early";
    ticker.stop();

    // A request from another thread 50 ms into a wait of a second.
    QObject receiver;
    std::atomic<std::int64_t> answeredAt{0};
    const std::int64_t asked = platform::NowMicroseconds();
    std::thread asker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        QMetaObject::invokeMethod(&receiver, [&] { answeredAt = platform::NowMicroseconds(); },
                                  Qt::BlockingQueuedConnection);
    });
    platform::WaitAnswering(asked + 1'000'000);
    asker.join();
    ASSERT_NE(answeredAt, 0);
    EXPECT_LT(answeredAt - asked, 500'000) << "the request waited for the end of the wait";
}

} // namespace
