// The buttons from the keyboard: Tab to "Reset" or "Solution" (or "Stop"
// while a solve runs) and press Enter, keypad Enter or the space bar.
#include "../support/PaceClocks.h"
#include "WindowEventsSupport.h"

#include "platform/PaintBox.h"
#include "puzzle/State.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <string>

namespace hanoi::itest {
namespace {

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class ButtonKey : public WindowEvents, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        showActiveWindow();
    }

    // Tabs from where the focus is until `target` has it, as a player does.
    void tabTo(QWidget *target)
    {
        for (int presses = 0; presses < 10 && QApplication::focusWidget() != target; ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), target) << "Tab does not reach " << target->objectName().toStdString();
    }

    void pressKey()
    {
        QTest::keyClick(QApplication::focusWidget(), GetParam().key, GetParam().modifiers);
    }
};

TEST_P(ButtonKey, OnResetStartsANewGame)
{
    SetUpGame(ui, false, 4);
    playSomeMoves();
    tabTo(ui.Button1);
    pressKey();
    expectNewGame(4, false);
}

TEST_P(ButtonKey, OnSolutionSolvesAndOnStopStops)
{
    const test::TurnAtEveryChance turns; // a quick solve is over within a turn
    SetUpSolve(ui, false, 20, -1, false);
    tabTo(ui.Button2);
    bool stopped = false;
    std::int64_t movesAtStop = 0;
    WhileProcessing player([&] {
        if (Idle || MoveCount == 0)
            return false;
        // The focus stays on the button, which now reads "Stop".
        EXPECT_EQ(QApplication::focusWidget(), ui.Button2);
        EXPECT_EQ(ui.Button2->text(), QStringLiteral("Stop"));
        movesAtStop = MoveCount;
        pressKey();
        stopped = Idle;
        return true;
    });
    pressKey();
    ASSERT_TRUE(player.done()) << "the key did not start a solve";
    EXPECT_TRUE(stopped) << "the key did not stop the solve";
    EXPECT_EQ(MoveCount, movesAtStop);
    EXPECT_LT(MoveCount, 1048575);
    EXPECT_EQ(ui.Button2->text(), QStringLiteral("Solution"));

    // Once more: a whole solve from the start.
    pressKey();
    EXPECT_EQ(MoveCount, 1048575);
    EXPECT_EQ(static_cast<int>(Rods[3][0]), 20);
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonKey,
                         ::testing::Values(KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                                           KeyCase{"Space", Qt::Key_Space, Qt::NoModifier}),
                         [](const auto &p) { return std::string(p.param.name); });

TEST_F(WindowEvents, HeldEnterDoesNotStopTheSolveItStarted)
{
    showActiveWindow();
    const test::TurnAtEveryChance turns;
    SetUpSolve(ui, false, 20, -1, false);
    ui.Button2->setFocus(Qt::TabFocusReason);
    WhileProcessing repeat([&] {
        if (Idle || MoveCount == 0)
            return false;
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(ui.Button2, &repeated);
        return true;
    });
    QTest::keyPress(ui.Button2, Qt::Key_Return);
    ASSERT_TRUE(repeat.done());
    EXPECT_EQ(MoveCount, 1048575) << "the key's repeat stopped the solve";
}

} // namespace
} // namespace hanoi::itest
