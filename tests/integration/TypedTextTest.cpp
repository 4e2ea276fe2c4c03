// Text typed into the edits changes nothing by itself; the next reset or
// solve reads it, or keeps the last position where it is no number in range.
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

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

struct TypedCase : test::NamedCase {
    QString text;
    bool valid; // a whole number within the range
};

// Texts that no up-down takes, in either edit.
const std::vector<TypedCase> kRejectedTexts = {
    {"Letters", QStringLiteral("abc"), false},
    {"Empty", QString(), false},
    {"Blanks", QStringLiteral("   "), false},
    {"BlankInside", QStringLiteral("1 2"), false},
    {"TwentyDigits", QStringLiteral("12345678901234567890"), false},
    {"FullWidthDigit", QStringLiteral("\uFF15"), false},
    {"AccentedLetter", QStringLiteral("\u00E9"), false},
    {"MinusOnly", QStringLiteral("-"), false},
    {"Fraction", QStringLiteral("5.5"), false},
};

// The valid disk counts run from 3 to 36, so 2 and 37 lie just outside the range and 3 sits on its
// lower end. Forty and minus seven are well-formed numbers that fail by their range alone.
std::vector<TypedCase> DiskTexts()
{
    std::vector<TypedCase> cases = kRejectedTexts;
    cases.push_back({"Forty", QStringLiteral("40"), false});
    cases.push_back({"MinusSeven", QStringLiteral("-7"), false});
    cases.push_back({"BelowTheRange", QStringLiteral("2"), false});
    cases.push_back({"AboveTheRange", QStringLiteral("37"), false});
    cases.push_back({"Twelve", QStringLiteral("12"), true});
    cases.push_back({"Three", QStringLiteral("3"), true});
    return cases;
}

class TypedDiskCount : public WindowEvents, public ::testing::WithParamInterface<TypedCase> {};

// The fallback has to be the last position in force, 7 here, and not the 5 the game was set up
// with. Typing "37" must give 7 disks at the reset and 8 after the next step; typing "12" must
// give 12 and then 13.
TEST_P(TypedDiskCount, NextResetUsesItOrTheLastPosition)
{
    const TypedCase &c = GetParam();
    SetUpGame(ui, false, 5);
    // The last position comes from two steps, not from the layout.
    QTest::mouseClick(ui.get<"UpDown1">()->upButton(), Qt::LeftButton);
    QTest::mouseClick(ui.get<"UpDown1">()->upButton(), Qt::LeftButton);
    // Each step starts a new game by itself, so the moves can only be played after both steps;
    // otherwise they would already be undone before the typing.
    ASSERT_EQ(DiskCount, 7);
    playSomeMoves();

    TypeInto(ui.get<"Edit1">(), c.text);
    // The text must have arrived exactly as typed. If the edit filtered characters, a rejected
    // text such as "5.5" would test something else.
    ASSERT_EQ(ui.get<"Edit1">()->text(), c.text);
    EXPECT_EQ(DiskCount, 7) << "typing alone changes nothing";
    EXPECT_EQ(MoveCount, 2);

    QTest::mouseClick(ui.get<"Button1">(), Qt::LeftButton);
    // toInt is used for valid texts only; for "abc" it would return 0, which is not the count a
    // rejected text leads to.
    const int expected = c.valid ? c.text.toInt() : 7;
    expectNewGame(expected, false);
    EXPECT_EQ(ui.get<"Edit1">()->text(), c.text) << "the edit keeps the typed text until the next step";

    // The next step starts from the position in force and writes it back.
    QTest::mouseClick(ui.get<"UpDown1">()->upButton(), Qt::LeftButton);
    // This tells the position from the text: after a rejected "abc" the edit must show 8, one more
    // than the 7 in force.
    EXPECT_EQ(ui.get<"Edit1">()->text(), QString::number(expected + 1));
    expectNewGame(expected + 1, false);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, TypedDiskCount, ::testing::ValuesIn(DiskTexts()),
                         test::CaseName);

// What a solve shows of its moves tells the delay factor it uses: nothing
// below zero, each move at once at zero, and above zero each move with the
// counters refreshed after it.
enum class Shown { Nothing, EachMove, EachMoveAndCounters };

// Gives words for the failure message, since GoogleTest would show a bare scoped enum as bytes.
// The return after the switch covers a value outside the three enumerators.
const char *ShownName(Shown s)
{
    switch (s) {
    case Shown::Nothing:
        return "nothing";
    case Shown::EachMove:
        return "each move";
    case Shown::EachMoveAndCounters:
        return "each move and the counters";
    }
    return "?";
}

// A text typed into the delay edit, and what the solve then shows.
struct DelayCase : TypedCase {
    Shown shown;
};

// The test brings the last position to 0, so every rejected text is expected to show each move
// without the counters. The accepted texts, -1 and 1, were given the two other outcomes, so
// falling back to 0 can't pass for accepting them. -2 and 21 lie just outside the range of -1 to
// 20.
std::vector<DelayCase> DelayTexts()
{
    std::vector<DelayCase> cases;
    for (const TypedCase &c : kRejectedTexts)
        cases.push_back({c, Shown::EachMove});
    cases.push_back({{"MinusTwo", QStringLiteral("-2"), false}, Shown::EachMove});
    cases.push_back({{"TwentyOne", QStringLiteral("21"), false}, Shown::EachMove});
    cases.push_back({{"Forty", QStringLiteral("40"), false}, Shown::EachMove});
    cases.push_back({{"MinusOne", QStringLiteral("-1"), true}, Shown::Nothing});
    cases.push_back({{"One", QStringLiteral("1"), true}, Shown::EachMoveAndCounters});
    return cases;
}

class TypedDelayFactor : public WindowEvents, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(TypedDelayFactor, SolveUsesItOrTheLastPosition)
{
    const DelayCase &c = GetParam();
    SetUpGame(ui, false, 3);
    // The last position, 0, comes from two steps down from the layout's 2.
    QTest::mouseClick(ui.get<"UpDown2">()->downButton(), Qt::LeftButton);
    QTest::mouseClick(ui.get<"UpDown2">()->downButton(), Qt::LeftButton);
    ASSERT_EQ(ui.get<"Edit2">()->text(), QStringLiteral("0"));
    TypeInto(ui.get<"Edit2">(), c.text);
    ASSERT_EQ(ui.get<"Edit2">()->text(), c.text);

    // Watch what the solve draws between the reset and its final repaint.
    std::set<std::int64_t> drawnAt;
    bool countersRefreshed = false;
    const QString countersBefore = ui.get<"p2L5">()->text();
    platform::Canvas &canvas = ui.get<"PB1">()->canvas();
    const auto showOnScreen = canvas.onChanged;
    canvas.onChanged = [&](const QRect &rect) {
        showOnScreen(rect);
        if (Idle || rect.width() >= kBoardWidth)
            return; // the reset's and the final full pictures
        drawnAt.insert(MoveCount);
        if (ui.get<"p2L5">()->text() != countersBefore)
            countersRefreshed = true;
    };
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    canvas.onChanged = showOnScreen;

    ASSERT_EQ(MoveCount, 7);
    const Shown shown = drawnAt.empty() ? Shown::Nothing
        : countersRefreshed              ? Shown::EachMoveAndCounters
                                         : Shown::EachMove;
    EXPECT_EQ(ShownName(shown), std::string(ShownName(c.shown)));
    if (c.shown != Shown::Nothing) {
        EXPECT_EQ(drawnAt, (std::set<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    }
    EXPECT_EQ(ui.get<"Edit2">()->text(), c.text);
    EXPECT_EQ(CurrentBoard()[3], StartBoard(3)[1]);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, TypedDelayFactor, ::testing::ValuesIn(DelayTexts()),
                         test::CaseName);

// "12" typed into the disk edit waits for whatever runs the reset next.
struct TriggerCase : test::NamedCase {
    std::function<void(const WindowControls &)> trigger;
    bool fourRods;
    bool solved;
    QString minimum;
};

class TypedTwelve : public WindowEvents, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TypedTwelve, TakesEffectAtTheNextReset)
{
    const TriggerCase &c = GetParam();
    SetUpGame(ui, false, 5);
    // A factor below zero keeps the moves off the screen, which suits the case that solves all
    // 4095 of them.
    TypeInto(ui.get<"Edit2">(), QStringLiteral("-1"));
    playSomeMoves();
    // Taken after the moves and before the typing, so the comparison covers a game in progress.
    const GameState before = StateOf(ui);
    TypeInto(ui.get<"Edit1">(), QStringLiteral("12"));
    EXPECT_EQ(StateOf(ui), before) << "typing alone changes nothing";

    c.trigger(ui);

    EXPECT_EQ(DiskCount, 12);
    EXPECT_EQ(ui.get<"L7">()->text(), c.minimum);
    EXPECT_EQ(ui.get<"Edit1">()->text(), QStringLiteral("12"));
    if (c.solved) {
        // The solve must have used the typed count: with the 5 disks of the setup it would have
        // ended after 31 moves.
        EXPECT_EQ(MoveCount, 4095);
        EXPECT_EQ(CurrentBoard()[3], StartBoard(12)[1]);
    } else {
        expectNewGame(12, c.fourRods);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, TypedTwelve,
    ::testing::Values(
        TriggerCase{"ResetButton", [](const WindowControls &ui) { Click(ui.get<"Button1">()); }, false, false, "4095"},
        TriggerCase{"RodCountChange", [](const WindowControls &ui) { Click(ui.get<"R2">()); }, true, false, "81"},
        TriggerCase{"DelayFactorStep", [](const WindowControls &ui) { ClickArrow(ui.get<"UpDown2">(), true); }, false,
            false, "4095"},
        TriggerCase{"SolveStart", [](const WindowControls &ui) { Click(ui.get<"Button2">()); }, false, true, "4095"}),
    test::CaseName);

} // namespace
} // namespace hanoi::itest
