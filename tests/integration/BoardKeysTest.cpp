// Playing from the keyboard: a rod's letter (either case) or number (main
// row or keypad) acts as a left click at the centre of the rod's column,
// wherever the focus is but in an edit, which keeps what is typed; D and 4
// do nothing with three rods. Escape stops a solve as "Stop" does, or drops
// the pick; Ctrl+Q closes the window as its close button does.
#include "../support/PaceClocks.h"
#include "WindowEventsSupport.h"

#include "../support/XKeyboard.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "puzzle/State.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace hanoi::itest {
namespace {

// The forms of a rod's key.
enum class Form { Lower, Upper, Digit, Keypad };

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

Key RodKey(int rod, Form form)
{
    const char letter = static_cast<char>('A' + rod - 1);
    const auto digit = static_cast<Qt::Key>(Qt::Key_0 + rod);
    switch (form) {
    case Form::Lower:
        return {static_cast<Qt::Key>(letter), Qt::NoModifier, QString(QChar::fromLatin1(letter)).toLower()};
    case Form::Upper:
        return {static_cast<Qt::Key>(letter), Qt::ShiftModifier, QString(QChar::fromLatin1(letter))};
    case Form::Digit:
        return {digit, Qt::NoModifier, QString::number(rod)};
    case Form::Keypad:
        break;
    }
    return {digit, Qt::KeypadModifier, QString::number(rod)};
}

const Key kEscape{Qt::Key_Escape, Qt::NoModifier, QString()};
const Key kCtrlQ{Qt::Key_Q, Qt::ControlModifier, QString()};

const char *NameOf(Form form)
{
    switch (form) {
    case Form::Lower: return "Lower";
    case Form::Upper: return "Upper";
    case Form::Digit: return "Digit";
    case Form::Keypad: return "Keypad";
    }
    return "?";
}

// Presses and releases a key on the widget that has the focus, as the
// window system delivers it.
void Press(const Key &key)
{
    QWidget *target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::sendKeyEvent(QTest::Click, target, key.key, key.text, key.modifiers);
}

// Where the focus is when the key comes: the control that has it.
struct Focus : test::NamedCase {
    QWidget *(*control)(const WindowControls &ui);
};

const Focus kOnCheckBox{"CheckBox", [](const WindowControls &ui) -> QWidget * { return ui.get<"c12">(); }};
const Focus kOnRodButton{"RodButton", [](const WindowControls &ui) -> QWidget * {
                             return ui.get<"R1">()->isChecked() ? ui.get<"R1">() : ui.get<"R2">();
                         }};
const Focus kOnButton{"Button", [](const WindowControls &ui) -> QWidget * { return ui.get<"Button1">(); }};
const Focus kOnList{"List", [](const WindowControls &ui) -> QWidget * { return ui.get<"lb2">(); }};
const Focus kOnDiskEdit{"DiskEdit", [](const WindowControls &ui) -> QWidget * { return ui.get<"Edit1">(); }};
const Focus kOnDelayEdit{"DelayEdit", [](const WindowControls &ui) -> QWidget * { return ui.get<"Edit2">(); }};

class BoardKeys : public WindowEvents {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        ASSERT_TRUE(folder_.entered()); // a list that searched would save here
        showActiveWindow();
    }

    void focusOn(QWidget *target)
    {
        target->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), target);
    }

    bool listSaved() const { return QDir(folder_.path()).exists(QStringLiteral("xxx.xxx")); }

    WorkingDirectory folder_;
};

// ---------------------------------------------------------------------------
// Rod keys with no solve running

using RodKeyCase = std::tuple<Focus, RodCount>;

class RodKeys : public BoardKeys, public ::testing::WithParamInterface<RodKeyCase> {
protected:
    // Four disks and four moves made with the mouse: A holds disk 1, B disk
    // 2, C disks 3 and 4 (4 is the smallest). The list holds the lines 1 to
    // 4, which the list's own search by typed text would jump to.
    void setUpPosition(bool fourRods)
    {
        SourceSelected = false; // a pick survives the reset
        SetUpGame(ui, fourRods, 4);
        for (int rod : {1, 2, 1, 3, 2, 3, 1, 2})
            clickBoard(RodX(fourRods, rod));
        BoardRods expected;
        expected[1] = {1};
        expected[2] = {2};
        expected[3] = {3, 4};
        ASSERT_EQ(BoardInPlay(fourRods), expected);
        ASSERT_EQ(ui.get<"lb2">()->count(), 4u);
        QCoreApplication::processEvents(); // the list shows its lines
    }

    BoardRods BoardInPlay(bool fourRods) const
    {
        BoardRods board = CurrentBoard();
        if (!fourRods)
            board[4].clear();
        return board;
    }

    // Rod C's key, then rod `rod`'s, both in `form`, against the same clicks
    // of the mouse.
    void checkKeys(int rod, Form form)
    {
        const auto &[focus, rods] = GetParam();
        const bool fourRods = rods.fourRods;
        setUpPosition(fourRods);
        QWidget *target = focus.control(ui);
        focusOn(target);
        auto *edit = qobject_cast<QLineEdit *>(target);
        const QString editText = edit ? edit->text() : QString();
        const int listRow = ui.get<"lb2">()->currentIndex().row(); // the list takes its first line with the focus
        const GameState before = StateOf(ui);

        // C first: its top disk is the smallest, so it may go anywhere.
        Press(RodKey(3, form));
        Press(RodKey(rod, form));
        const GameState byKeys = StateOf(ui);
        const QImage picture = ui.get<"PB1">()->surface().copy();
        // A key played on the board gives it the focus; one typed into an
        // edit leaves it there.
        EXPECT_EQ(QApplication::focusWidget(), edit ? target : static_cast<QWidget *>(ui.get<"PB1">()));
        EXPECT_EQ(ui.get<"lb2">()->currentIndex().row(), listRow) << "the list searched for the key";
        EXPECT_FALSE(listSaved());

        if (edit) {
            EXPECT_EQ(byKeys, before) << "a key typed into an edit reached the board";
            EXPECT_EQ(edit->text(), editText + RodKey(3, form).text + RodKey(rod, form).text);
            return;
        }

        // What the keys did.
        const bool inPlay = rod <= (fourRods ? 4 : 3);
        if (!inPlay) {
            EXPECT_EQ(byKeys.lines, before.lines);
            EXPECT_TRUE(byKeys.picked) << "the pick of C stays";
        } else if (rod == 3) {
            EXPECT_EQ(byKeys.lines.back(), IllegalAttemptText('C', 'C'));
        } else {
            EXPECT_EQ(byKeys.lines.back(), MoveText(5, 'C', static_cast<char>('A' + rod - 1)));
        }
        EXPECT_EQ(PictureMismatch(picture, fourRods, byKeys.board, 4), "");

        // Exactly what the mouse does at the rod's centre, from the same position.
        setUpPosition(fourRods);
        clickBoard(RodX(fourRods, 3));
        if (inPlay)
            clickBoard(RodX(fourRods, rod));
        EXPECT_EQ(byKeys, StateOf(ui));
        EXPECT_EQ(ComparePixels(picture, ui.get<"PB1">()->surface()).first, "")
            << "the picture differs from the mouse's";
    }
};

TEST_P(RodKeys, ActAsAClickAtTheCentreOfTheRodExceptInAnEdit)
{
    for (const Form form : {Form::Lower, Form::Upper, Form::Digit, Form::Keypad})
        for (int rod = 1; rod <= 4; ++rod) {
            SCOPED_TRACE(std::string("key for rod ") + static_cast<char>('A' + rod - 1) + ", " + NameOf(form));
            checkKeys(rod, form);
        }
}

INSTANTIATE_TEST_SUITE_P(NoSolve, RodKeys,
                         ::testing::Combine(::testing::Values(kOnCheckBox, kOnRodButton, kOnButton, kOnList,
                                                              kOnDiskEdit, kOnDelayEdit),
                                            ::testing::Values(kThreeRods, kFourRods)),
                         test::CaseName);

// The keys are found where the player looks: a tooltip on the board.
TEST_F(BoardKeys, TheBoardsTooltipNamesTheKeys)
{
    const QPoint at(RodX(false, 2), 300);
    QHelpEvent hover(QEvent::ToolTip, at, ui.get<"PB1">()->mapToGlobal(at));
    QApplication::sendEvent(ui.get<"PB1">(), &hover);
    ASSERT_TRUE(QToolTip::isVisible());
    const QString tip = QToolTip::text();
    for (const char *key : {"A, B, C, D", "1 to 4", "Esc", "Ctrl+Q"})
        EXPECT_TRUE(tip.contains(QLatin1String(key))) << key << " is not in the tooltip: " << tip.toStdString();
    QToolTip::hideText();
}

// A held rod key acts once, however its repeats reach the program: one
// pick, and no attempt of the rod onto itself. A new press acts each time,
// however quickly it follows.
using HeldKeyCase = std::tuple<test::Repeats, Focus>;

class HeldRodKey : public BoardKeys, public ::testing::WithParamInterface<HeldKeyCase> {};

TEST_P(HeldRodKey, PicksOnceAndEachNewPressActs)
{
    const auto &[repeats, focus] = GetParam();
    SetUpGame(ui, false, 4);
    focusOn(focus.control(ui));
    const auto key = [](int rod) {
        const Key k = RodKey(rod, Form::Lower);
        return test::Key{k.key, k.modifiers, k.text};
    };
    test::XKeyboard keyboard;

    keyboard.hold(key(1), 60, repeats); // over three seconds
    EXPECT_TRUE(SourceSelected);
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(listLines(), std::vector<QString>{}) << "a repeat tried A onto A";

    keyboard.tap(key(3));
    keyboard.tap(key(3));
    keyboard.tap(key(3));
    EXPECT_EQ(listLines(), (std::vector<QString>{MoveText(1, 'A', 'C'), IllegalAttemptText('C', 'C')}));
    EXPECT_FALSE(SourceSelected);
    EXPECT_EQ(QApplication::focusWidget(), ui.get<"PB1">()) << "the board takes the focus when played";
    EXPECT_FALSE(listSaved()) << "a key reached the list";
}

INSTANTIATE_TEST_SUITE_P(Repeats, HeldRodKey,
                         ::testing::Combine(::testing::Values(test::Repeats::Marked, test::Repeats::Unmarked),
                                            ::testing::Values(kOnCheckBox, kOnList)),
                         test::CaseName);

// ---------------------------------------------------------------------------
// Escape and Ctrl+Q with no solve running

class EscapeWithNoSolve : public BoardKeys, public ::testing::WithParamInterface<Focus> {};

TEST_P(EscapeWithNoSolve, DropsThePickAndNothingElse)
{
    SetUpGame(ui, false, 4);
    clickBoard(RodX(false, 1));
    clickBoard(RodX(false, 3)); // 1 A to C
    clickBoard(RodX(false, 1)); // picks A
    focusOn(GetParam().control(ui));
    const QImage framed = ui.get<"PB1">()->surface().copy();
    const GameState before = StateOf(ui);
    ASSERT_TRUE(before.picked);

    Press(kEscape);
    GameState expected = before;
    expected.picked = false;
    EXPECT_EQ(StateOf(ui), expected) << "only the pick goes";
    EXPECT_GT(ComparePixels(framed, ui.get<"PB1">()->surface()).count, 0) << "the frame stays on the screen";
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");

    // Nothing to drop: nothing changes.
    Press(kEscape);
    EXPECT_EQ(StateOf(ui), expected);
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");

    // The next click is a first click again: it picks, and writes nothing.
    clickBoard(RodX(false, 1));
    EXPECT_TRUE(SourceSelected);
    EXPECT_EQ(StateOf(ui).lines, before.lines);
    EXPECT_EQ(ComparePixels(framed, ui.get<"PB1">()->surface()).first, "");
}

INSTANTIATE_TEST_SUITE_P(NoSolve, EscapeWithNoSolve,
                         ::testing::Values(kOnCheckBox, kOnButton, kOnList, kOnDiskEdit), test::CaseName);

class QuitWithNoSolve : public BoardKeys, public ::testing::WithParamInterface<Focus> {};

TEST_P(QuitWithNoSolve, ClosesTheWindowAsItsCloseButtonDoes)
{
    SetUpGame(ui, true, 5);
    playSomeMoves();
    focusOn(GetParam().control(ui));
    Press(kCtrlQ);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(ImagesExist()) << "the images are released as on the close button";
    EXPECT_FALSE(w->solveActive());
}

INSTANTIATE_TEST_SUITE_P(NoSolve, QuitWithNoSolve,
                         ::testing::Values(kOnCheckBox, kOnList, kOnDiskEdit), test::CaseName);

// ---------------------------------------------------------------------------
// Keys during a solve

// A key pressed during a solve: a rod key, which leaves the solve alone,
// Escape, which stops it, or Ctrl+Q, which stops it and closes the window.
struct SolveKey : test::NamedCase {
    Key (*key)(bool fourRods);
    bool stops;
    bool closes;
};

const SolveKey kSolveKeys[] = {
    {"LowerA", [](bool) { return RodKey(1, Form::Lower); }, false, false},
    {"UpperLastRod", [](bool fourRods) { return RodKey(fourRods ? 4 : 3, Form::Upper); }, false, false},
    {"Digit2", [](bool) { return RodKey(2, Form::Digit); }, false, false},
    {"KeypadLastRod", [](bool fourRods) { return RodKey(fourRods ? 4 : 3, Form::Keypad); }, false, false},
    {"Escape", [](bool) { return kEscape; }, true, false},
    {"CtrlQ", [](bool) { return kCtrlQ; }, true, true},
};

using SolveKeyCase = std::tuple<SolveKey, RodCount>;

class KeysDuringASolve : public BoardKeys, public ::testing::WithParamInterface<SolveKeyCase> {
protected:
    // The key pressed during a solve with the focus on `focus`, in a window
    // of its own.
    void checkKey(const Focus &focus)
    {
        const auto &[key, rods] = GetParam();
        const bool fourRods = rods.fourRods;
        freshWindow();
        const int disks = fourRods ? 20 : 12;
        SetUpSolve(ui, fourRods, disks, -1, true);
        QWidget *target = focus.name == kOnButton.name ? ui.get<"Button2">() : focus.control(ui);
        auto *edit = qobject_cast<QLineEdit *>(target);
        const QString editText = edit ? edit->text() : QString();

        std::int64_t movesAtKey = -1;
        WhileProcessing player([&] {
            if (Idle || MoveCount == 0)
                return false;
            movesAtKey = MoveCount;
            focusOn(target); // the click on "Solution" took the focus
            Press(key.key(fourRods));
            return true;
        });
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
        ASSERT_TRUE(player.done()) << "the solve never let events in";
        ASSERT_LT(movesAtKey, static_cast<std::int64_t>(MinMoves));
        EXPECT_EQ(NestedSolves(*w), 0);
        EXPECT_TRUE(Idle);
        EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
        EXPECT_EQ(BoardViolation(fourRods ? 4 : 3, disks), "");
        EXPECT_FALSE(SourceSelected) << "a key picked a rod during the solve";
        GameModel model(fourRods ? 4 : 3, disks);
        EXPECT_EQ(ReplayFault(listLines(), model), "");
        EXPECT_FALSE(listSaved()) << "the list searched for the key";

        if (key.stops) {
            EXPECT_EQ(MoveCount, movesAtKey) << "moves made after the key";
            EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");
        } else {
            EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves)) << "the key disturbed the solve";
            EXPECT_EQ(static_cast<int>(Rods[fourRods ? 4 : 3][0]), disks);
            if (edit) {
                EXPECT_EQ(edit->text(), editText + key.key(fourRods).text);
            }
        }
        if (key.closes) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000)) << "the window was not closed";
            EXPECT_FALSE(ImagesExist());
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(w->isVisible());
        }
    }

    void freshWindow()
    {
        newWindow();
        showActiveWindow();
    }
};

TEST_P(KeysDuringASolve, RodKeysLeaveItEscapeStopsItCtrlQClosesAfterIt)
{
    for (const Focus &focus : {kOnButton, kOnCheckBox, kOnList, kOnDiskEdit}) {
        SCOPED_TRACE("focus on " + (focus.name == kOnButton.name ? "the Stop button" : focus.name));
        checkKey(focus);
    }
}

INSTANTIATE_TEST_SUITE_P(Solve, KeysDuringASolve,
                         ::testing::Combine(::testing::ValuesIn(kSolveKeys), ::testing::Values(kThreeRods, kFourRods)),
                         test::CaseName);

// A start that waits for the solves below it to unwind reads as running:
// Escape drops it as "Stop" does, and no solve starts afterwards.
TEST_F(BoardKeys, EscapeDropsASolveWaitingToStart)
{
    const test::TurnAtEveryChance turns;
    SetUpSolve(ui, false, 22, -1, false);
    int pairs = 0;
    bool escaped = false;
    WhileProcessing storm([&] {
        if (!escaped && Idle && w->solveActive() && NestedSolves(*w) == kMaxNestedSolves) {
            EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(true));
            Press(kEscape);
            EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
            escaped = true;
        }
        if (Idle || MoveCount == 0 || pairs == kMaxNestedSolves)
            return escaped;
        PostClick(ui.get<"Button2">()); // stop
        PostClick(ui.get<"Button2">()); // and start again, inside the stopped solve
        ++pairs;
        return false;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ASSERT_TRUE(escaped) << "no start had to wait";
    // The outermost solve has returned; a start still waiting would run
    // from the next processing of pending events, and set up a new game.
    const std::int64_t movesWhenStopped = MoveCount;
    QCoreApplication::processEvents();
    EXPECT_EQ(MoveCount, movesWhenStopped) << "the dropped start ran";
    EXPECT_FALSE(w->solveActive());
    EXPECT_TRUE(Idle);
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    EXPECT_LT(MoveCount, static_cast<std::int64_t>(MinMoves));
}

// ---------------------------------------------------------------------------
// A whole game from the keyboard

TEST_F(BoardKeys, FiveDisksPlayedAndWonWithKeysAlone)
{
    // The window as it starts: five disks, three rods, the focus on "Show
    // list of moves".
    ASSERT_EQ(QApplication::focusWidget(), ui.get<"c12">());
    const std::vector<std::pair<int, int>> moves = ThreeRodSolution(5);
    const Form forms[] = {Form::Lower, Form::Digit, Form::Upper, Form::Keypad};
    GameModel model(3, 5);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Form form = forms[i % 4];
        Press(RodKey(moves[i].first, form));
        Press(RodKey(moves[i].second, form));
        ASSERT_EQ(model.move(moves[i].first, moves[i].second), "");
        ASSERT_EQ(CurrentBoard(), model.board()) << "after move " << i + 1;
    }
    EXPECT_EQ(MoveCount, 31);
    EXPECT_EQ(ui.get<"p2L5">()->text(), QStringLiteral("31"));
    EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("100"));
    const std::vector<QString> lines = listLines();
    GameModel replayed(3, 5);
    EXPECT_EQ(ReplayFault(lines, replayed), "");
    EXPECT_EQ(lines.size(), 31u);
    QCoreApplication::processEvents();
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, model.board(), 5), "");
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");
    EXPECT_EQ(QApplication::focusWidget(), ui.get<"PB1">()) << "the board played by keys has not the focus";
    EXPECT_FALSE(ui.get<"c12">()->isChecked());
}

} // namespace
} // namespace hanoi::itest
