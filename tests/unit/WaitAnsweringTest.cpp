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

#include <vector>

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

} // namespace
