// The up-downs with no solve running: every step that changes a position
// starts a new game, a step at a limit does nothing, a held arrow repeats.
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

#include "display/Counters.h"
#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

enum class Input { UpArrow, DownArrow, UpKey, DownKey };

struct StepCase : test::NamedCase {
    bool disks;       // UpDown1; otherwise the delay factor, UpDown2
    int start;        // position before the step
    Input input;
    int after;        // position after it
    bool newGame;
    double minimum;   // the minimum of moves L7 shows after the step
};

class IdleUpDownStep : public WindowEvents, public ::testing::WithParamInterface<StepCase> {};

TEST_P(IdleUpDownStep, StartsANewGameUnlessAtALimit)
{
    const StepCase &c = GetParam();
    platform::UpDown *upDown = c.disks ? ui.get<"UpDown1">() : ui.get<"UpDown2">();
    QLineEdit *edit = c.disks ? ui.get<"Edit1">() : ui.get<"Edit2">();
    const int disks = c.disks ? c.start : 5;
    TypeInto(edit, QString::number(c.start));
    SetUpGame(ui, false, disks);
    playSomeMoves();
    const GameState before = StateOf(ui);

    switch (c.input) {
    case Input::UpArrow:
        QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
        break;
    case Input::DownArrow:
        QTest::mouseClick(upDown->downButton(), Qt::LeftButton);
        break;
    case Input::UpKey:
        QTest::keyClick(edit, Qt::Key_Up);
        break;
    case Input::DownKey:
        QTest::keyClick(edit, Qt::Key_Down);
        break;
    }

    EXPECT_EQ(edit->text(), QString::number(c.after));
    EXPECT_EQ(upDown->Position(), c.after);
    if (c.newGame) {
        expectNewGame(c.disks ? c.after : disks, false);
    } else {
        EXPECT_EQ(StateOf(ui), before) << "a step at the limit must not reset";
    }
    EXPECT_EQ(ui.get<"L7">()->text(), MinMovesText(c.minimum));
    EXPECT_TRUE(SourceSelected) << "the pick survives";
}

INSTANTIATE_TEST_SUITE_P(
    WindowEvents, IdleUpDownStep,
    ::testing::Values(StepCase{"DisksAt36Up", true, 36, Input::UpArrow, 36, false, 68719476735},
                      StepCase{"DisksAt35Up", true, 35, Input::UpArrow, 36, true, 68719476735},
                      StepCase{"DisksAt3Down", true, 3, Input::DownArrow, 3, false, 7},
                      StepCase{"DisksAt7Down", true, 7, Input::DownArrow, 6, true, 63},
                      StepCase{"DisksUpKeyInTheEdit", true, 5, Input::UpKey, 6, true, 63},
                      StepCase{"DisksDownKeyInTheEdit", true, 4, Input::DownKey, 3, true, 7},
                      StepCase{"DisksUpKeyAt36", true, 36, Input::UpKey, 36, false, 68719476735},
                      StepCase{"DelayUp", false, 2, Input::UpArrow, 3, true, 31},
                      StepCase{"DelayDownToMinusOne", false, 0, Input::DownArrow, -1, true, 31},
                      StepCase{"DelayAt20Up", false, 20, Input::UpArrow, 20, false, 31},
                      StepCase{"DelayAtMinusOneDownKey", false, -1, Input::DownKey, -1, false, 31},
                      StepCase{"DelayUpKeyInTheEdit", false, 2, Input::UpKey, 3, true, 31}),
    test::CaseName);

TEST_F(WindowEvents, HeldArrowStartsANewGameAtEveryStep)
{
    showWindow();
    SetUpGame(ui, false, 5);
    playSomeMoves();

    // After every step: check the new game, then play in it so that the
    // next step has something to undo.
    std::vector<std::string> faults;
    int steps = 0;
    // Connected after the window's own handler, so it runs after it.
    const QMetaObject::Connection check = QObject::connect(ui.get<"UpDown1">(), &platform::UpDown::clicked, [&] {
        ++steps;
        const int shown = ui.get<"Edit1">()->text().toInt();
        if (DiskCount != shown || CurrentBoard() != StartBoard(shown) || MoveCount != 0
            || ui.get<"lb2">()->count() != 0)
            faults.push_back("step " + std::to_string(steps) + " to " + std::to_string(shown)
                             + " did not start a new game");
        clickBoard(RodX(false, 1));
        clickBoard(RodX(false, 2));
    });

    QToolButton *up = ui.get<"UpDown1">()->upButton();
    QTest::mousePress(up, Qt::LeftButton);
    const bool repeated = QTest::qWaitFor([&] { return steps >= 3; }, 10000);
    QTest::mouseRelease(up, Qt::LeftButton);
    QObject::disconnect(check);

    ASSERT_TRUE(repeated) << "holding the arrow repeated " << steps << " times";
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(DiskCount, 5 + steps) << "one disk more per step";
    EXPECT_EQ(ui.get<"Edit1">()->text(), QString::number(5 + steps));
    EXPECT_EQ(MoveCount, 1) << "the move made after the last step";
}

} // namespace
} // namespace hanoi::itest
