#include "solver/Sequences.h"

#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "puzzle/ManualMove.h"
#include "solver/MoveStep.h"

namespace hanoi {

namespace {

// A solve that neither lists nor shows its moves (three rods, delay factor
// below zero, not animated) only has to update the board. It gets a path of
// its own so that it runs as fast as the bare recursion.
enum class Path { Full, BoardOnly };

// The line goes in before the move, numbered with the number the move
// will get; a stop that came during the previous call writes nothing.
template <bool FourRods, Path P>
inline void announceAndMove(SolveContext &context, int from, int to)
{
    if constexpr (P == Path::BoardOnly) {
        if (!Idle)
            detail::ApplyMove(from, to);
    } else {
        if (context.ListMoves && !Idle)
            context.Window.lb2->addLine(MoveLine(MoveCount + 1, from, to));
        detail::MoveStep<FourRods>(context, from, to);
    }
}

template <bool FourRods, Path P>
void moveTower(SolveContext &context, int from, int to, int via, int n)
{
    if (Idle)
        return;
    if (n > 1) {
        moveTower<FourRods, P>(context, from, via, to, n - 1);
        announceAndMove<FourRods, P>(context, from, to);
        moveTower<FourRods, P>(context, via, to, from, n - 1);
    } else {
        announceAndMove<FourRods, P>(context, from, to);
    }
    // Every call lets waiting events in as it ends. Where moves are shown
    // one by one (animated, or with a pause) that costs nothing next to the
    // move and happens every time. Where a move costs nanoseconds it is
    // throttled to about once a millisecond of real time, and on the
    // board-only path the small subtrees skip even the throttle's counter:
    // the next call up takes their turn a few dozen nanoseconds later.
    if constexpr (P == Path::BoardOnly) {
        if (n >= 4)
            platform::ProcessMessagesSometimes();
    } else if (context.Animated || context.DelayFactor > 0) {
        platform::ProcessMessages();
    } else {
        platform::ProcessMessagesSometimes();
    }
}

bool boardOnly(const SolveContext &context)
{
    return !context.ListMoves && !context.Animated && context.DelayFactor < 0;
}

} // namespace

void MoveTower(SolveContext &context, int from, int to, int via, int n)
{
    if (boardOnly(context))
        moveTower<false, Path::BoardOnly>(context, from, to, via, n);
    else
        moveTower<false, Path::Full>(context, from, to, via, n);
}

void MoveTower4(SolveContext &context, int from, int to, int via, int n)
{
    moveTower<true, Path::Full>(context, from, to, via, n);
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
