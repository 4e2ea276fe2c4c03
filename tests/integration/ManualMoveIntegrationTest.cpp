// Manual moves through the window: clicks on the board, the move list, the
// move counter, the percentage and the board after each sequence of clicks.
#include "IntegrationSupport.h"
#include "../support/NamedCases.h"

#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

using test::WindowTest;

constexpr int kGapThree = 305;  // between the zones of A and B, three rods
constexpr int kGapFour = 245;   // between the zones of A and B, four rods

// Board x for a click: a rod letter is the rod's centre, 'g' a gap.
int ClickX(bool fourRods, char c)
{
    if (c == 'g')
        return fourRods ? kGapFour : kGapThree;
    return RodX(fourRods, c - 'A' + 1);
}

BoardRods MakeBoard(std::vector<int> a, std::vector<int> b, std::vector<int> c, std::vector<int> d = {})
{
    BoardRods board;
    board[1] = std::move(a);
    board[2] = std::move(b);
    board[3] = std::move(c);
    board[4] = std::move(d);
    return board;
}

BoardRods StartWithTopMoved(int n, int to)
{
    BoardRods board = StartBoard(n);
    board[1].pop_back();
    board[static_cast<std::size_t>(to)].push_back(n);
    return board;
}

struct ClickCase : test::NamedCase {
    bool fourRods;
    int disks;
    std::string clicks;  // rod letters and 'g' for a gap
    std::vector<QString> lines;
    QString moves;       // p2L5
    QString percent;     // L9
    BoardRods board;
};

std::vector<ClickCase> ClickCases()
{
    std::vector<ClickCase> cases = {
        {"FirstMove", false, 3, "AC", {MoveText(1, 'A', 'C')}, "1", "14.29", MakeBoard({1, 2}, {}, {3})},
        {"IllegalAttemptIsCountedAndNumbersSkipIt", false, 3, "ACACAB",
         {MoveText(1, 'A', 'C'), IllegalAttemptText('A', 'C'), MoveText(3, 'A', 'B')}, "3", "42.86",
         MakeBoard({1}, {2}, {3})},
        {"SolvedByHandInSevenMoves", false, 3, "ACABCBACBABCAC",
         {MoveText(1, 'A', 'C'), MoveText(2, 'A', 'B'), MoveText(3, 'C', 'B'), MoveText(4, 'A', 'C'),
          MoveText(5, 'B', 'A'), MoveText(6, 'B', 'C'), MoveText(7, 'A', 'C')},
         "7", "100", MakeBoard({}, {}, {1, 2, 3})},
        {"MovesGoOnAfterTheTowerIsRebuilt", false, 3, "ACABCBACBABCACCA",
         {MoveText(1, 'A', 'C'), MoveText(2, 'A', 'B'), MoveText(3, 'C', 'B'), MoveText(4, 'A', 'C'),
          MoveText(5, 'B', 'A'), MoveText(6, 'B', 'C'), MoveText(7, 'A', 'C'), MoveText(8, 'C', 'A')},
         "8", "114.3", MakeBoard({3}, {}, {1, 2})},
        {"TenDisksFirstAttempt", false, 10, "AB", {MoveText(1, 'A', 'B')}, "1", "0.09775",
         StartWithTopMoved(10, 2)},
        {"ThirtySixDisksFirstAttempt", false, 36, "AC", {MoveText(1, 'A', 'C')}, "1", "1.455E-09",
         StartWithTopMoved(36, 3)},
        {"FourRodsFirstAttempt", true, 3, "AD", {MoveText(1, 'A', 'D')}, "1", "20", MakeBoard({1, 2}, {}, {}, {3})},
        {"FourRodsThirtySixDisksFirstAttempt", true, 36, "AB", {MoveText(1, 'A', 'B')}, "1", "0.05577",
         StartWithTopMoved(36, 2)},
        {"FourRodsIllegalAttempt", true, 3, "ADADDA",
         {MoveText(1, 'A', 'D'), IllegalAttemptText('A', 'D'), MoveText(3, 'D', 'A')},
         "3", "60", MakeBoard({1, 2, 3}, {}, {}, {})},
        {"FirstClickOnEmptyRodPicksNothing", false, 3, "BAB", {MoveText(1, 'A', 'B')}, "1", "14.29",
         MakeBoard({1, 2}, {3}, {})},
        {"SameRodTwiceIsAnIllegalAttempt", false, 3, "AA", {IllegalAttemptText('A', 'A')}, "1", "14.29", StartBoard(3)},
        {"GapRepeatsTheLastChosenRods", false, 3, "ACgBgg",
         {MoveText(1, 'A', 'C'), MoveText(2, 'A', 'B'), IllegalAttemptText('A', 'B')}, "3", "42.86",
         MakeBoard({1}, {2}, {3})},
        {"FourRodsGapRepeatsTheLastChosenRods", true, 4, "ABgCgg",
         {MoveText(1, 'A', 'B'), MoveText(2, 'A', 'C'), IllegalAttemptText('A', 'C')}, "3", "33.33",
         MakeBoard({1, 2}, {4}, {3}, {})},
    };

    // 699 attempts of A onto itself, then a legal move as the 700th.
    ClickCase many{"SevenHundredthAttempt", false, 3, "", {}, "700", "1E04", StartWithTopMoved(3, 3)};
    for (int i = 0; i < 699; ++i) {
        many.clicks += "AA";
        many.lines.push_back(IllegalAttemptText('A', 'A'));
    }
    many.clicks += "AC";
    many.lines.push_back(MoveText(700, 'A', 'C'));
    cases.push_back(std::move(many));
    return cases;
}

class ClickSequence : public WindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickSequence, GivesListCountersAndBoard)
{
    const ClickCase &c = GetParam();
    SetUpGame(ui, c.fourRods, c.disks);
    for (char click : c.clicks)
        clickBoard(ClickX(c.fourRods, click));

    EXPECT_EQ(listLines(), c.lines);
    EXPECT_EQ(ui.get<"p2L5">()->text(), c.moves);
    EXPECT_EQ(ui.get<"L9">()->text(), c.percent);
    BoardRods board = CurrentBoard();
    if (!c.fourRods)
        board[4] = c.board[4]; // rod 4 is out of play
    EXPECT_EQ(board, c.board);
    EXPECT_FALSE(SourceSelected) << "every sequence ends with its second click";
    EXPECT_EQ(BoardViolation(c.fourRods ? 4 : 3, c.disks), "");
}

INSTANTIATE_TEST_SUITE_P(ManualMoves, ClickSequence, ::testing::ValuesIn(ClickCases()),
                         test::CaseName);

// The zones at the designed board width: three rods A 104..302, B 307..505,
// C 510..708; four rods A 84..242, B 247..405, C 410..568, D 573..731. Every
// other x hits no rod.
struct ZoneCase : test::NamedCase {
    bool fourRods;
    int x;
    int rod; // 0: none
};

ZoneCase Zone(bool fourRods, int x, int rod)
{
    return {std::string(fourRods ? "Four" : "Three") + "RodsX" + std::to_string(x), fourRods, x, rod};
}

class HitZone : public WindowTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(HitZone, SecondClickTargetsTheRodOfItsZone)
{
    const ZoneCase &c = GetParam();
    SetUpGame(ui, c.fourRods, 3);
    clickBoard(ClickX(c.fourRods, 'A'));
    ASSERT_TRUE(SourceSelected);
    clickBoard(c.x);
    if (c.rod == 0) {
        EXPECT_TRUE(listLines().empty());
        EXPECT_TRUE(SourceSelected) << "a click that hits no rod makes no attempt";
        EXPECT_EQ(MoveCount, 0);
    } else if (c.rod == 1) {
        EXPECT_EQ(listLines(), std::vector<QString>{IllegalAttemptText('A', 'A')});
    } else {
        const char letter = static_cast<char>('A' + c.rod - 1);
        EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', letter)});
        EXPECT_EQ(CurrentBoard()[static_cast<std::size_t>(c.rod)], std::vector<int>{3});
    }
}

TEST_P(HitZone, FirstClickPicksOnlyInsideTheZoneOfTheFullRod)
{
    const ZoneCase &c = GetParam();
    SetUpGame(ui, c.fourRods, 3);
    clickBoard(c.x);
    EXPECT_EQ(SourceSelected, c.rod == 1) << "only rod A holds disks";
    EXPECT_TRUE(listLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    ManualMoves, HitZone,
    ::testing::Values(Zone(false, 0, 0), Zone(false, 103, 0), Zone(false, 104, 1),
                      Zone(false, 302, 1), Zone(false, 303, 0), Zone(false, 306, 0),
                      Zone(false, 307, 2), Zone(false, 505, 2), Zone(false, 506, 0),
                      Zone(false, 509, 0), Zone(false, 510, 3), Zone(false, 708, 3),
                      Zone(false, 709, 0), Zone(false, 814, 0), Zone(true, 83, 0),
                      Zone(true, 84, 1), Zone(true, 242, 1), Zone(true, 243, 0),
                      Zone(true, 246, 0), Zone(true, 247, 2), Zone(true, 405, 2),
                      Zone(true, 406, 0), Zone(true, 409, 0), Zone(true, 410, 3),
                      Zone(true, 568, 3), Zone(true, 569, 0), Zone(true, 572, 0),
                      Zone(true, 573, 4), Zone(true, 731, 4), Zone(true, 732, 0),
                      Zone(true, 814, 0)),
    test::CaseName);

struct PressCase : test::NamedCase {
    Qt::MouseButton button;
    int y;
};

class AnyPress : public WindowTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(AnyPress, MovesLikeALeftClick)
{
    SetUpGame(ui, false, 3);
    clickBoard(ClickX(false, 'A'), GetParam().button, GetParam().y);
    clickBoard(ClickX(false, 'C'), GetParam().button, GetParam().y);
    EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'C')});
    EXPECT_EQ(CurrentBoard()[3], std::vector<int>{3});
}

INSTANTIATE_TEST_SUITE_P(ManualMoves, AnyPress,
                         ::testing::Values(PressCase{"LeftButtonAtY0", Qt::LeftButton, 0},
                                           PressCase{"RightButtonAtY683", Qt::RightButton, 683},
                                           PressCase{"MiddleButtonAtY300", Qt::MiddleButton, 300},
                                           PressCase{"RightButtonAtY0", Qt::RightButton, 0},
                                           PressCase{"LeftButtonAtY683", Qt::LeftButton, 683}),
                         test::CaseName);

using ManualMoveWindow = WindowTest;

TEST_F(ManualMoveWindow, DoubleClickIsTwoPresses)
{
    SetUpGame(ui, false, 3);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Through the window system's path, where the second press of a double
    // click is turned into a double-click event.
    const QPoint at = ui.get<"PB1">()->mapTo(w.get(), QPoint(ClickX(false, 'A'), 200));
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(listLines(), std::vector<QString>{IllegalAttemptText('A', 'A')});
    EXPECT_EQ(MoveCount, 1);
    EXPECT_FALSE(SourceSelected) << "a third press would have picked rod A again";
}

// A click whose rod after the hit test is not in play.
TEST_F(ManualMoveWindow, FirstClickWithNoRodChosenYetPicksNothing)
{
    SetUpGame(ui, false, 3);
    for (int x : {kGapThree, 50, 790}) {
        clickBoard(x);
        EXPECT_FALSE(SourceSelected) << "x " << x;
    }
    EXPECT_TRUE(listLines().empty());
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(CurrentBoard(), StartBoard(3));
    // The next click is a first click again.
    clickBoard(ClickX(false, 'A'));
    clickBoard(ClickX(false, 'C'));
    EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'C')});
}

TEST_F(ManualMoveWindow, SecondClickWithNoTargetChosenYetKeepsThePick)
{
    SetUpGame(ui, false, 3);
    clickBoard(ClickX(false, 'A'));
    clickBoard(kGapThree);
    clickBoard(790);
    EXPECT_TRUE(SourceSelected);
    EXPECT_TRUE(listLines().empty());
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(ui.get<"p2L5">()->text(), QStringLiteral("0"));
    clickBoard(ClickX(false, 'C'));
    EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'C')});
}

TEST_F(ManualMoveWindow, SourceRodDFromAFourRodGameIsNotInPlayWithThreeRods)
{
    SetUpGame(ui, true, 3);
    clickBoard(ClickX(true, 'D'));   // empty rod D becomes the chosen source
    EXPECT_FALSE(SourceSelected);
    SetChecked(ui.get<"R1">(), true);          // three rods
    ASSERT_TRUE(ui.get<"R1">()->isChecked());
    Rods[4][0] = 1;                   // rod 4 is out of play: whatever it holds is not looked at
    Rods[4][1] = 2;
    clickBoard(kGapThree);            // repeats the last chosen source, rod 4
    EXPECT_FALSE(SourceSelected);
    EXPECT_TRUE(listLines().empty());
    EXPECT_EQ(Rods[4][0], 1);
    EXPECT_EQ(Rods[4][1], 2);
    EXPECT_EQ(CurrentBoard()[1], StartBoard(3)[1]);
}

TEST_F(ManualMoveWindow, TargetRodDFromAFourRodGameMakesNoAttemptWithThreeRods)
{
    SetUpGame(ui, true, 3);
    clickBoard(ClickX(true, 'A'));
    clickBoard(ClickX(true, 'D'));
    ASSERT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'D')});
    SetChecked(ui.get<"R1">(), true); // three rods; rod 4 keeps disk 3
    ASSERT_TRUE(listLines().empty());
    clickBoard(ClickX(false, 'A'));
    clickBoard(kGapThree); // repeats the last chosen target, rod 4
    EXPECT_TRUE(SourceSelected) << "no attempt: the pick stays";
    EXPECT_TRUE(listLines().empty());
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(CurrentBoard()[4], std::vector<int>{3});
    EXPECT_EQ(CurrentBoard()[1], StartBoard(3)[1]);
    clickBoard(ClickX(false, 'B'));
    EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'B')});
    EXPECT_EQ(CurrentBoard()[4], std::vector<int>{3});
}

// The picked rod loses its disks before the second click.
struct EmptiedPickCase : test::NamedCase {
    bool bySolve; // otherwise by a reset
    char target;
};

EmptiedPickCase EmptiedBy(bool bySolve, char target)
{
    return {std::string(bySolve ? "AfterSolveTarget" : "AfterResetTarget") + target, bySolve, target};
}

class EmptiedPick : public WindowTest, public ::testing::WithParamInterface<EmptiedPickCase> {};

TEST_P(EmptiedPick, SecondClickIsAnIllegalAttempt)
{
    const EmptiedPickCase &c = GetParam();
    SetUpGame(ui, false, 3);
    TypeInto(ui.get<"Edit2">(), QStringLiteral("-1"));
    char picked = 'A';
    if (c.bySolve) {
        clickBoard(ClickX(false, 'A'));
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton); // a complete solve: A is empty afterwards
        ASSERT_EQ(CurrentBoard()[3], StartBoard(3)[1]);
    } else {
        clickBoard(ClickX(false, 'A'));
        clickBoard(ClickX(false, 'B'));
        picked = 'B';
        clickBoard(ClickX(false, 'B'));
        QTest::mouseClick(ui.get<"Button1">(), Qt::LeftButton); // B is empty after the reset
        ASSERT_EQ(CurrentBoard(), StartBoard(3));
    }
    ASSERT_TRUE(SourceSelected);
    const BoardRods before = CurrentBoard();
    const std::int64_t movesBefore = MoveCount;

    clickBoard(ClickX(false, c.target));

    EXPECT_EQ(listLines(), std::vector<QString>{IllegalAttemptText(picked, c.target)});
    EXPECT_EQ(MoveCount, movesBefore + 1);
    EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(movesBefore + 1));
    EXPECT_EQ(ui.get<"L9">()->text(), c.bySolve ? QStringLiteral("114.3") : QStringLiteral("14.29"));
    EXPECT_EQ(CurrentBoard(), before);
    EXPECT_FALSE(SourceSelected);
}

INSTANTIATE_TEST_SUITE_P(ManualMoves, EmptiedPick,
                         ::testing::Values(EmptiedBy(false, 'A'), EmptiedBy(false, 'B'), EmptiedBy(false, 'C'),
                                           EmptiedBy(true, 'A'), EmptiedBy(true, 'B'), EmptiedBy(true, 'C')),
                         test::CaseName);

TEST_F(ManualMoveWindow, BoardClicksDuringASolveAreIgnored)
{
    SetUpGame(ui, false, 20);
    TypeInto(ui.get<"Edit2">(), QStringLiteral("-1"));
    // Rod A is picked before the solve; the pick must come through untouched.
    clickBoard(ClickX(false, 'A'));
    ASSERT_TRUE(SourceSelected);

    // A solve lets events in at its first turn of the throttle; one turn of
    // clicks is all a board-only solve guarantees.
    WhileProcessing clicker([&] {
        if (Idle || MoveCount == 0)
            return false;
        const BoardRods board = CurrentBoard();
        const std::int64_t moves = MoveCount;
        const std::size_t lines = ui.get<"lb2">()->count();
        const QString shown = ui.get<"p2L5">()->text();
        for (char click : std::string("CABgA")) {
            clickBoard(ClickX(false, click), click == 'B' ? Qt::RightButton : Qt::LeftButton);
            EXPECT_EQ(CurrentBoard(), board);
            EXPECT_EQ(MoveCount, moves);
            EXPECT_EQ(ui.get<"lb2">()->count(), lines);
            EXPECT_EQ(ui.get<"p2L5">()->text(), shown);
            EXPECT_TRUE(SourceSelected);
            EXPECT_EQ(SourceRod, 1);
            EXPECT_EQ(TargetRod, 0);
        }
        return true;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);

    EXPECT_TRUE(clicker.done()) << "the clicks never reached a running solve";
    EXPECT_EQ(MoveCount, (std::int64_t{1} << 20) - 1);
    EXPECT_EQ(CurrentBoard()[3], StartBoard(20)[1]);
    EXPECT_TRUE(listLines().empty());
    EXPECT_TRUE(SourceSelected);
    EXPECT_EQ(SourceRod, 1);
}

TEST_F(ManualMoveWindow, PickSurvivesAReset)
{
    SetUpGame(ui, false, 3);
    clickBoard(ClickX(false, 'A'));
    QTest::mouseClick(ui.get<"Button1">(), Qt::LeftButton);
    clickBoard(ClickX(false, 'C'));
    EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'C')});
    EXPECT_EQ(CurrentBoard(), MakeBoard({1, 2}, {}, {3}));
}

TEST_F(ManualMoveWindow, PickSurvivesARodCountChange)
{
    SetUpGame(ui, false, 3);
    clickBoard(ClickX(false, 'A'));
    SetChecked(ui.get<"R2">(), true);
    ASSERT_TRUE(ui.get<"R2">()->isChecked());
    clickBoard(ClickX(true, 'D'));
    EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'D')});
    EXPECT_EQ(CurrentBoard(), MakeBoard({1, 2}, {}, {}, {3}));
    EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("20"));
}

TEST_F(ManualMoveWindow, PickSurvivesASolveAndTheNextMoveIsNumberedEight)
{
    SetUpGame(ui, false, 3);
    TypeInto(ui.get<"Edit2">(), QStringLiteral("-1"));
    clickBoard(ClickX(false, 'A'));
    clickBoard(ClickX(false, 'C'));
    clickBoard(ClickX(false, 'C')); // picks rod C, which holds disk 3
    ASSERT_TRUE(SourceSelected);
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ASSERT_EQ(MoveCount, 7);
    EXPECT_TRUE(SourceSelected);
    clickBoard(ClickX(false, 'B')); // the second click: rod C now holds the whole tower
    EXPECT_EQ(ui.get<"lb2">()->line(ui.get<"lb2">()->count() - 1), MoveText(8, 'C', 'B'));
    EXPECT_EQ(ui.get<"p2L5">()->text(), QStringLiteral("8"));
    EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("114.3"));
    EXPECT_EQ(CurrentBoard(), MakeBoard({}, {3}, {1, 2}));
}

class ListCheckBox : public WindowTest, public ::testing::WithParamInterface<test::Flag> {};

TEST_P(ListCheckBox, ManualAttemptsAreListedEitherWay)
{
    SetChecked(ui.get<"c12">(), GetParam());
    SetUpGame(ui, false, 3);
    for (char click : std::string("ACACAB"))
        clickBoard(ClickX(false, click));
    EXPECT_EQ(listLines(),
              (std::vector<QString>{MoveText(1, 'A', 'C'), IllegalAttemptText('A', 'C'), MoveText(3, 'A', 'B')}));
}

INSTANTIATE_TEST_SUITE_P(ManualMoves, ListCheckBox,
                         ::testing::Values(test::Flag{"Unchecked", false}, test::Flag{"Checked", true}),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
