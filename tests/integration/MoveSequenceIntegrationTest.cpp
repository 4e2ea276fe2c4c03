// The move sequences of the automatic solution, run with the window's
// controls: exact move lists for small towers, legality and move counts for
// every tower size, and the board after a stop in the middle.
#include "../support/PaceClocks.h"
#include "../support/NamedCases.h"
#include "IntegrationSupport.h"

#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "solver/Sequences.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

using test::WindowTest;

// A solve as the player starts it: its options and the game set with the
// controls, then "Solution". It returns when the solve has ended.
void Solve(const WindowControls &ui, bool fourRods, int disks, int delayFactor, bool listMoves)
{
    SetUpSolve(ui, fourRods, disks, delayFactor, listMoves);
    Click(ui.get<"Button2">());
}

// "AB CD ..." -> numbered move lines "1\tA to B", "2\tC to D", ...
std::vector<QString> NumberedLines(const std::string &moves)
{
    std::vector<QString> lines;
    std::istringstream in(moves);
    std::string pair;
    while (in >> pair)
        lines.push_back(MoveText(static_cast<std::int64_t>(lines.size()) + 1, pair[0], pair[1]));
    return lines;
}

struct SequenceCase : test::NamedCase {
    bool fourRods;
    int disks;
    std::string moves;
};

class ExactSequence : public WindowTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(ExactSequence, ListsEveryMoveInOrder)
{
    const SequenceCase &c = GetParam();
    Solve(ui, c.fourRods, c.disks, -1, true);
    const std::vector<QString> expected = NumberedLines(c.moves);
    EXPECT_EQ(listLines(), expected);
    EXPECT_EQ(MoveCount, static_cast<std::int64_t>(expected.size()));
    BoardRods tower;
    tower[c.fourRods ? 4 : 3] = StartBoard(c.disks)[1];
    BoardRods board = CurrentBoard();
    if (!c.fourRods)
        board[4].clear();
    EXPECT_EQ(board, tower);
}

INSTANTIATE_TEST_SUITE_P(
    MoveSequences, ExactSequence,
    ::testing::Values(SequenceCase{"ThreeRodsThreeDisks", false, 3, "AC AB CB AC BA BC AC"},
                      SequenceCase{"FourRodsThreeDisks", true, 3, "AB AC AD CD BD"},
                      SequenceCase{"FourRodsFourDisks", true, 4, "AC AB CB AC AD CD BC BD CD"},
                      SequenceCase{"FourRodsFiveDisks", true, 5, "AD AC AB CB DB AC AD CD BA BC BD CD AD"},
                      SequenceCase{"FourRodsSixDisks", true, 6, "AC AD AB DB CB AD AC DC AD CA CD AD BA BC BD CD AD"}),
    test::CaseName);

using MoveSequences = WindowTest;

TEST_F(MoveSequences, FourRodsEveryTowerSizeIsLegalMinimalAndEndsOnD)
{
    struct Row {
        int n;
        int k; // 0: towers of 3 to 5 disks are not split
        int moves;
    };
    const Row table[] = {
        {3, 0, 5},     {4, 0, 9},     {5, 0, 13},    {6, 3, 17},    {7, 3, 25},    {8, 4, 33},
        {9, 5, 41},    {10, 6, 49},   {11, 6, 65},   {12, 7, 81},   {13, 8, 97},   {14, 9, 113},
        {15, 10, 129}, {16, 10, 161}, {17, 11, 193}, {18, 12, 225}, {19, 13, 257}, {20, 14, 289},
        {21, 15, 321}, {22, 15, 385}, {23, 16, 449}, {24, 17, 513}, {25, 18, 577}, {26, 19, 641},
        {27, 20, 705}, {28, 21, 769}, {29, 22, 897}, {30, 23, 1025}, {31, 24, 1153}, {32, 24, 1281},
        {33, 25, 1409}, {34, 26, 1537}, {35, 27, 1665}, {36, 28, 1793},
    };
    for (const Row &row : table) {
        SCOPED_TRACE("four rods, " + std::to_string(row.n) + " disks");
        // Where two splits give the same count, the moves listed differ:
        // the split is checked itself.
        if (row.k != 0) {
            EXPECT_EQ(SplitSize(row.n), row.k);
        }
        SetUpSolve(ui, true, row.n, -1, true);
        EXPECT_EQ(MinMoves, row.moves) << "the minimum the game shows";
        Click(ui.get<"Button2">());

        const std::vector<QString> lines = listLines();
        GameModel model(4, row.n);
        EXPECT_EQ(ReplayFault(lines, model), "");
        EXPECT_EQ(static_cast<int>(lines.size()), row.moves);
        EXPECT_EQ(MoveCount, row.moves);
        BoardRods tower;
        tower[4] = StartBoard(row.n)[1];
        EXPECT_EQ(model.board(), tower) << "the listed moves end with the tower on D";
        EXPECT_EQ(CurrentBoard(), tower) << "the board ends with the tower on D";
    }
}

TEST_F(MoveSequences, ThreeRodsListedSolutionsAreLegalAndMinimal)
{
    for (int n : {3, 4, 7, 12, 16}) {
        SCOPED_TRACE("three rods, " + std::to_string(n) + " disks");
        Solve(ui, false, n, -1, true);
        const std::vector<QString> lines = listLines();
        GameModel model(3, n);
        EXPECT_EQ(ReplayFault(lines, model), "");
        const std::int64_t minimum = (std::int64_t{1} << n) - 1;
        EXPECT_EQ(static_cast<std::int64_t>(lines.size()), minimum);
        EXPECT_EQ(MoveCount, minimum);
        EXPECT_EQ(MinMoves, static_cast<double>(minimum));
        BoardRods tower;
        tower[3] = StartBoard(n)[1];
        EXPECT_EQ(model.board(), tower);
        EXPECT_EQ(CurrentBoard()[3], tower[3]);
    }
}

TEST_F(MoveSequences, ThreeRodsLargeTowersWithoutListEndOnC)
{
    for (int n : {19, 22}) {
        SCOPED_TRACE("three rods, " + std::to_string(n) + " disks");
        Solve(ui, false, n, -1, false);
        EXPECT_EQ(MoveCount, (std::int64_t{1} << n) - 1);
        EXPECT_EQ(BoardViolation(3, n), "");
        EXPECT_EQ(CurrentBoard()[3], StartBoard(n)[1]);
        EXPECT_EQ(ui.get<"lb2">()->count(), 0u);
    }
}

// A stop injected at a given move, in one of two ways:
// - a click on "Stop" from the message processing, where the window's
//   handlers run: the sequences only let messages in now and then, so the
//   stop lands at that move or somewhat later, and everything is checked
//   against the move at which it landed;
// - the stop request made from the drawing of the move itself (quick
//   path), which lands exactly at that move, even where no message
//   processing could happen.
enum class StopFrom { Messages, Drawing };

struct StopCase : test::NamedCase {
    StopFrom from;
    bool fourRods;
    int disks;
    int delayFactor; // above 0 the solver pauses after every move
    std::int64_t stopAt;
    bool listMoves;
};

class StopInSequence : public WindowTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopInSequence, LeavesAConsistentBoardAndNoLaterLine)
{
    const StopCase &c = GetParam();
    const int rods = c.fourRods ? 4 : 3;
    const test::TurnAtEveryChance turns; // each step of a quick solve can be stopped

    // The lines of the whole solution: with three rods the textbook ones,
    // with four those of a solve run to its end.
    std::vector<QString> reference;
    if (c.listMoves && !c.fourRods) {
        reference = ThreeRodSolutionLines(c.disks);
    } else if (c.listMoves) {
        Solve(ui, c.fourRods, c.disks, -1, true);
        reference = listLines();
        GameModel check(rods, c.disks);
        ASSERT_EQ(ReplayFault(reference, check), "");
    }

    SetUpSolve(ui, c.fourRods, c.disks, c.delayFactor, c.listMoves);
    const auto total = static_cast<std::int64_t>(MinMoves);
    std::int64_t stoppedAt = -1;
    auto stopHere = [&] {
        if (Idle || MoveCount < c.stopAt)
            return false;
        stoppedAt = MoveCount;
        if (c.from == StopFrom::Messages) {
            Click(ui.get<"Button2">()); // "Stop"
        } else {
            // No event is let in while a move is drawn: the stop request is
            // made as the click on "Stop" makes it, so that it lands at
            // exactly this move.
            Idle = true;
        }
        return true;
    };
    platform::Canvas &canvas = ui.get<"PB1">()->canvas();
    const auto showOnScreen = canvas.onChanged;
    if (c.from == StopFrom::Drawing)
        canvas.onChanged = [&](const QRect &rect) {
            showOnScreen(rect);
            stopHere();
        };
    {
        WhileProcessing stopper([&] { return c.from == StopFrom::Messages && stopHere(); });
        Click(ui.get<"Button2">());
    }
    canvas.onChanged = showOnScreen;

    ASSERT_NE(stoppedAt, -1) << "the solve ended before the stop was requested";
    if (c.from == StopFrom::Drawing) {
        ASSERT_EQ(stoppedAt, c.stopAt);
    } else {
        ASSERT_GE(stoppedAt, c.stopAt);
    }
    ASSERT_LT(stoppedAt, total) << "the stop landed after the last move";
    EXPECT_EQ(MoveCount, stoppedAt) << "moves made after the stop";
    EXPECT_EQ(BoardViolation(rods, c.disks), "");
    if (c.listMoves) {
        const std::vector<QString> lines = listLines();
        ASSERT_EQ(static_cast<std::int64_t>(lines.size()), stoppedAt) << "lines written after the stop";
        EXPECT_TRUE(std::equal(lines.begin(), lines.end(), reference.begin()));
        GameModel model(rods, c.disks);
        ASSERT_EQ(ReplayFault(lines, model), "");
        BoardRods board = CurrentBoard();
        if (!c.fourRods)
            board[4].clear();
        EXPECT_EQ(board, model.board()) << "the board is the position after the listed moves";
    } else {
        EXPECT_EQ(ui.get<"lb2">()->count(), 0u);
    }
}

constexpr StopFrom kMessages = StopFrom::Messages;
constexpr StopFrom kDrawing = StopFrom::Drawing;

INSTANTIATE_TEST_SUITE_P(
    MoveSequences, StopInSequence,
    ::testing::Values(
        // Paused moves: messages are let in after every recursion call.
        StopCase{"ThreeRodsFirstMove", kMessages, false, 5, 1, 1, true},
        StopCase{"ThreeRodsSecondMove", kMessages, false, 5, 1, 2, true},
        StopCase{"ThreeRodsThirdMove", kMessages, false, 5, 1, 3, true},
        StopCase{"ThreeRodsMiddleMove", kMessages, false, 5, 1, 16, true},
        StopCase{"ThreeRodsNearTheEnd", kMessages, false, 5, 1, 25, true},
        StopCase{"FourRodsFirstMove", kMessages, true, 6, 1, 1, true},
        StopCase{"FourRodsInFirstSplit", kMessages, true, 6, 1, 4, true},
        StopCase{"FourRodsMiddleMove", kMessages, true, 6, 1, 9, true},
        StopCase{"FourRodsInLastSplit", kMessages, true, 6, 1, 16, true},
        // Fast moves: the stop lands at the next turn of the message processing.
        StopCase{"FourRodsLargeTowerEarly", kMessages, true, 36, 0, 1, true},
        StopCase{"ThreeRodsLargeTowerEarly", kMessages, false, 18, -1, 1, true},
        StopCase{"ThreeRodsLargeTowerLater", kMessages, false, 18, -1, 100000, true},
        StopCase{"ThreeRodsUnlisted", kMessages, false, 24, -1, 1000000, false},
        // Exactly at a move, also where a recursion call is still open.
        StopCase{"ThreeRodsBeforeTheLargestDisk", kDrawing, false, 10, 0, 511, true},
        StopCase{"ThreeRodsLargestDisk", kDrawing, false, 10, 0, 512, true},
        StopCase{"ThreeRodsAtMoveThousand", kDrawing, false, 10, 0, 1000, true},
        StopCase{"ThreeRodsLastButOne", kDrawing, false, 10, 0, 1022, true},
        StopCase{"FourRodsSevenDisksLastButOne", kDrawing, true, 7, 0, 24, true},
        StopCase{"FourRodsLargeTowerInTheMiddle", kDrawing, true, 36, 0, 700, true},
        StopCase{"FourRodsLargeTowerMoveThousand", kDrawing, true, 36, -1, 1000, true},
        StopCase{"FourRodsLargeTowerLastButOne", kDrawing, true, 36, 0, 1792, true}),
    test::CaseName);

} // namespace
} // namespace hanoi::itest
