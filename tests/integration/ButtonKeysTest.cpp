// The buttons from the keyboard: Tab to "Reset" or "Solution" (or "Stop"
// while a solve runs) and press Enter, keypad Enter or the space bar; a
// held key presses once.
#include "../support/PaceClocks.h"
#include "../support/NamedCases.h"
#include "WindowEventsSupport.h"

#include "../support/XKeyboard.h"

#include "platform/PaintBox.h"
#include "puzzle/State.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <string>
#include <tuple>

namespace hanoi::itest {
namespace {

struct KeyCase : test::NamedCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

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
    tabTo(ui.get<"Button1">());
    pressKey();
    expectNewGame(4, false);
}

TEST_P(ButtonKey, OnSolutionSolvesAndOnStopStops)
{
    const test::TurnAtEveryChance turns; // a quick solve is over within a turn
    SetUpSolve(ui, false, 20, -1, false);
    tabTo(ui.get<"Button2">());
    bool stopped = false;
    std::int64_t movesAtStop = 0;
    WhileProcessing player([&] {
        if (Idle || MoveCount == 0)
            return false;
        // The focus stays on the button, which now reads "Stop".
        EXPECT_EQ(QApplication::focusWidget(), ui.get<"Button2">());
        EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(true));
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
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));

    // Once more: a whole solve from the start.
    pressKey();
    EXPECT_EQ(MoveCount, 1048575);
    EXPECT_EQ(static_cast<int>(Rods[3][0]), 20);
}

INSTANTIATE_TEST_SUITE_P(Keys, ButtonKey,
                         ::testing::Values(KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier},
                                           KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                                           KeyCase{"Space", Qt::Key_Space, Qt::NoModifier}),
                         test::CaseName);

// A held Enter or space bar presses a button once, however its repeats
// reach the program: the solve it started runs to its end, and a check box
// is ticked, not ticked and unticked by turns.
using HeldKeyCase = std::tuple<KeyCase, test::Repeats>;

class HeldButtonKey : public WindowEvents, public ::testing::WithParamInterface<HeldKeyCase> {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        showActiveWindow();
    }

    test::Key key() const
    {
        const KeyCase &c = std::get<0>(GetParam());
        return {c.key, c.modifiers, c.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r")};
    }
};

TEST_P(HeldButtonKey, DoesNotStopTheSolveItStarted)
{
    const test::TurnAtEveryChance turns; // a quick solve is over within a turn
    SetUpSolve(ui, false, 22, -1, false);
    ui.get<"Button2">()->setFocus(Qt::TabFocusReason);
    test::XKeyboard keyboard;
    // A repeat whenever the solve lets events in, up to three seconds' worth.
    int repeats = 0;
    WhileProcessing held([&] {
        if (Idle || MoveCount == 0)
            return false;
        keyboard.repeat(key(), std::get<1>(GetParam()));
        return ++repeats == 75;
    });
    keyboard.holdDown(key());
    ASSERT_GT(repeats, 0) << "the key did not start a solve, or the solve let no events in";
    EXPECT_EQ(MoveCount, 4194303) << "the key's repeats stopped the solve after " << repeats << " repeats";
    keyboard.letGo(key());
    EXPECT_TRUE(Idle) << "the key's release started a solve";
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
}

TEST_P(HeldButtonKey, TicksACheckBoxOnceIfItIsTheSpaceBar)
{
    const bool space = std::get<0>(GetParam()).key == Qt::Key_Space;
    ui.get<"c12">()->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(ui.get<"c12">()->isChecked());
    test::XKeyboard keyboard;
    keyboard.hold(key(), 25, std::get<1>(GetParam()));
    EXPECT_EQ(ui.get<"c12">()->isChecked(), space);
    keyboard.tap(key());
    EXPECT_FALSE(ui.get<"c12">()->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldButtonKey,
                         ::testing::Combine(::testing::Values(KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier},
                                                              KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                                                              KeyCase{"Space", Qt::Key_Space, Qt::NoModifier}),
                                            ::testing::Values(test::Repeats::Marked, test::Repeats::Unmarked)),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
