// A three-rod solve that shows nothing moves whole towers at once; whatever
// stops it, and whenever, it leaves the board and the counters exactly as
// the solve's moves one by one leave them at the same count.
#include "../support/PaceClocks.h"
#include "../support/NamedCases.h"
#include "WindowEventsSupport.h"

#include "puzzle/State.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <random>

namespace hanoi::itest {
namespace {

// The rods after the first `moves` moves of the classic solution of a
// tower from A to C: a tower of n moves its n - 1 upper disks out of the
// way in 2^(n-1) - 1 moves, its largest disk in one, and the n - 1 disks
// back on top. Worked out from the count alone, largest disk first.
void Place(BoardRods &board, int size, int from, int to, int via, std::int64_t moves, int disk)
{
    if (size == 0)
        return;
    const std::int64_t half = std::int64_t{1} << (size - 1);
    if (moves < half) {
        board[static_cast<std::size_t>(from)].push_back(disk);
        Place(board, size - 1, from, via, to, moves, disk + 1);
    } else {
        board[static_cast<std::size_t>(to)].push_back(disk);
        Place(board, size - 1, via, to, from, moves - half, disk + 1);
    }
}

BoardRods AfterMoves(int disks, std::int64_t moves)
{
    BoardRods board;
    Place(board, disks, 1, 3, 2, moves, 1);
    return board;
}

BoardRods ThreeRods()
{
    BoardRods board = CurrentBoard();
    board[4].clear();
    return board;
}

enum class Interruption { Stop, Reset, FourRods, StopThenSolveAgain };

struct InterruptionCase : test::NamedCase {
    Interruption what;
};

const InterruptionCase kInterruptions[] = {{"Stop", Interruption::Stop},
                                           {"Reset", Interruption::Reset},
                                           {"FourRods", Interruption::FourRods},
                                           {"StopThenSolveAgain", Interruption::StopThenSolveAgain}};

using Case = std::tuple<int /*disks*/, InterruptionCase>;

class QuickSolveExactness : public WindowEvents, public ::testing::WithParamInterface<Case> {};

TEST_P(QuickSolveExactness, TheStateIsThatOfTheMovesOneByOneAtTheSameCount)
{
    const int disks = std::get<0>(GetParam());
    const Interruption what = std::get<1>(GetParam()).what;
    const std::int64_t all = (std::int64_t{1} << disks) - 1;
    SetUpSolve(ui, false, disks, -1, false);
    const test::TurnAtEveryChance turns;

    // The moment: a turn of the event loop drawn from a seeded generator,
    // among the turns a solve of this many disks gives (one after each
    // level of the recursion above the towers moved at once, the last
    // after the last move).
    std::mt19937 random(static_cast<unsigned>(disks * 7 + static_cast<int>(what)));
    const std::int64_t turnsInSolve = std::max<std::int64_t>(1, (std::int64_t{1} << std::max(0, disks - 16)) - 1);
    const std::int64_t turn = std::uniform_int_distribution<std::int64_t>(1, turnsInSolve)(random);

    std::int64_t seen = 0;
    std::int64_t countAtInterruption = -1;
    BoardRods boardAtInterruption;
    WhileProcessing player([&] {
        if (Idle || ++seen < turn)
            return false;
        countAtInterruption = MoveCount;
        boardAtInterruption = ThreeRods();
        switch (what) {
        case Interruption::Stop:
            Click(ui.get<"Button2">());
            break;
        case Interruption::Reset:
            Click(ui.get<"Button1">());
            break;
        case Interruption::FourRods:
            Click(ui.get<"R2">());
            break;
        case Interruption::StopThenSolveAgain:
            Click(ui.get<"Button2">());
            Click(ui.get<"Button2">()); // a new solve, nested in the stopped one
            break;
        }
        return true;
    });
    Click(ui.get<"Button2">());
    ASSERT_TRUE(Idle);
    ASSERT_FALSE(w->solveActive());

    if (countAtInterruption >= 0) {
        EXPECT_EQ(boardAtInterruption, AfterMoves(disks, countAtInterruption))
            << "after " << countAtInterruption << " moves";
    }
    switch (what) {
    case Interruption::Stop:
    case Interruption::Reset: {
        const std::int64_t stoppedAt = countAtInterruption >= 0 ? countAtInterruption : all;
        EXPECT_EQ(MoveCount, stoppedAt);
        EXPECT_EQ(ThreeRods(), AfterMoves(disks, stoppedAt));
        EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(stoppedAt));
        break;
    }
    case Interruption::FourRods:
        if (countAtInterruption >= 0) {
            EXPECT_EQ(MoveCount, 0);
            EXPECT_EQ(CurrentBoard(), StartBoard(disks));
        }
        break;
    case Interruption::StopThenSolveAgain:
        EXPECT_EQ(MoveCount, all);
        EXPECT_EQ(ThreeRods(), AfterMoves(disks, all));
        EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("100"));
        break;
    }
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "") << "the screen shows the board as it stands";
}

INSTANTIATE_TEST_SUITE_P(Solves, QuickSolveExactness,
                         ::testing::Combine(::testing::Range(kMinDisks, 25),
                                            ::testing::ValuesIn(kInterruptions)),
                         [](const auto &p) {
                             return std::to_string(std::get<0>(p.param)) + "Disks_" + std::get<1>(p.param).name;
                         });

} // namespace
} // namespace hanoi::itest
