#include "solver/Sequences.h"

#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "puzzle/ManualMove.h"
#include "solver/MoveStep.h"

namespace hanoi {

namespace {

// The move step a recursion makes its moves with: ExecuteMove on the
// three-rod board, ExecuteMove4 on the four-rod board.
using MoveStepFn = void (*)(SolveContext &context, int from, int to);

// The line goes in before the move, numbered with the number the move
// will get; a stop that came during the previous call writes nothing.
template <MoveStepFn Step>
inline void announceAndMove(SolveContext &context, int from, int to)
{
    if (context.ListMoves && !Idle)
        context.Window.lb2->addLine(MoveLine(MoveCount + 1, from, to));
    Step(context, from, to);
}

template <MoveStepFn Step>
void moveTower(SolveContext &context, int from, int to, int via, int n)
{
    if (Idle)
        return;
    if (n > 1) {
        moveTower<Step>(context, from, via, to, n - 1);
        announceAndMove<Step>(context, from, to);
        moveTower<Step>(context, via, to, from, n - 1);
    } else {
        announceAndMove<Step>(context, from, to);
    }
    // Every call lets waiting events in as it ends. Where moves are shown
    // one by one that costs nothing next to the move and happens every
    // time; where a move costs about a microsecond it is throttled to about
    // once a millisecond of real time.
    if (ShowsMovesOneByOne(context))
        platform::ProcessMessages();
    else
        platform::ProcessMessagesSometimes();
}

// A three-rod solve that neither lists nor draws its moves only changes the
// board, and no one sees the board but between two turns of the event
// loop. So the recursion stops short of the single moves: a tower of
// kDisksMovedAtOnce disks or fewer is moved as one (MoveTowerAtOnce), which
// leaves the board and the count exactly as its moves one by one would.
// Nothing can set Idle between two turns of the event loop, and a tower
// moved at once takes a few nanoseconds a disk, so the loop still gets its
// turn about every millisecond, and whatever stops the solve finds the
// board as the per-move solve has it at the same count.
void boardOnlyTower(int from, int to, int via, int n)
{
    if (Idle)
        return;
    if (n <= kDisksMovedAtOnce) {
        MoveTowerAtOnce(from, to, n);
        return;
    }
    boardOnlyTower(from, via, to, n - 1);
    if (!Idle)
        ApplyMove(from, to);
    boardOnlyTower(via, to, from, n - 1);
    platform::ProcessMessagesSometimes();
}

} // namespace

void MoveTower(SolveContext &context, int from, int to, int via, int n)
{
    if (DrawsNothing(context) && !context.ListMoves)
        boardOnlyTower(from, to, via, n);
    else
        moveTower<ExecuteMove>(context, from, to, via, n);
}

void MoveTower4(SolveContext &context, int from, int to, int via, int n)
{
    moveTower<ExecuteMove4>(context, from, to, via, n);
}

void MovePairs4(SolveContext &context, int from, int to, int via1, int via2, int n)
{
    if (Idle)
        return;
    // The upper n - 2 disks go to via1, the two largest reach `to` in three
    // single moves over via2, and the n - 2 disks follow.
    if (n > 4)
        MovePairs4(context, from, via1, to, via2, n - 2);
    else
        MoveTower4(context, from, via1, via2, n - 2);
    MoveTower4(context, from, via2, to, 1);
    MoveTower4(context, from, to, via2, 1);
    MoveTower4(context, via2, to, from, 1);
    if (n > 4)
        MovePairs4(context, via1, to, from, via2, n - 2);
    else
        MoveTower4(context, via1, to, via2, n - 2);
}

int SplitSize(int n)
{
    if (n >= 6 && n <= 7)
        return 3;
    if (n >= 8 && n <= 10)
        return n - 4;
    if (n >= 11 && n <= 15)
        return n - 5;
    if (n >= 16 && n <= 21)
        return n - 6;
    if (n >= 22 && n <= 31)
        return n - 7;
    if (n >= 32 && n <= 37)
        return n - 8;
    return 3;
}

void MoveSplit4(SolveContext &context, int from, int to, int via1, int via2, int n)
{
    if (n >= 3 && n <= 5) {
        MovePairs4(context, from, to, via1, via2, n);
        return;
    }
    const int k = SplitSize(n);
    MoveSplit4(context, from, via1, to, via2, k);
    MoveTower4(context, from, to, via2, n - k);
    MoveSplit4(context, via1, to, via2, from, k);
}

void SolveThreeRods(SolveContext &context, int n)
{
    MoveTower(context, 1, 3, 2, n);
}

void SolveFourRods(SolveContext &context, int n)
{
    if (n >= 3 && n <= 5) {
        MovePairs4(context, 1, 4, 2, 3, n);
        return;
    }
    const int k = SplitSize(n);
    MoveSplit4(context, 1, 2, 3, 4, k);
    MoveTower4(context, 1, 4, 3, n - k);
    MoveSplit4(context, 2, 4, 1, 3, k);
}

} // namespace hanoi
