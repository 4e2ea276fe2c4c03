// One move of the automatic solution: take the top disk of `from`, put it
// on `to`, count it, and show it animated, drawn at once, or not at all.
#pragma once

#include "puzzle/State.h"
#include "solver/SolveContext.h"

namespace hanoi {

// What a move did: the disk it moved, the level of the source rod it left
// (the rod's count before the move) and the level of the target rod it
// now rests at (the rod's count after the move).
struct AppliedMove {
    int disk;
    int fromLevel;
    int toLevel;
};

// Moves the top disk of `from` onto `to` on the board and counts the move;
// draws nothing.
inline AppliedMove ApplyMove(int from, int to)
{
    ++MoveCount;
    const int fromLevel = Rods[from][0];
    const int toLevel = Rods[to][0] + 1;
    const int disk = Rods[from][fromLevel];
    Rods[to][toLevel] = disk;
    Rods[from][0] = fromLevel - 1;
    Rods[to][0] = toLevel;
    return {disk, fromLevel, toLevel};
}

// Moves the top n disks of `from` onto `to` as a tower, in the order they
// had, and counts the 2^n - 1 moves that take; draws nothing. The board and
// the count are then as the recursion's moves one by one leave them.
inline void MoveTowerAtOnce(int from, int to, int n)
{
    const int k = Rods[from][0];
    const int t = Rods[to][0];
    for (int i = 1; i <= n; ++i)
        Rods[to][t + i] = Rods[from][k - n + i];
    Rods[from][0] = k - n;
    Rods[to][0] = t + n;
    MoveCount += (std::int64_t{1} << n) - 1;
}

// The largest tower a solve that shows nothing moves as one.
constexpr int kDisksMovedAtOnce = 16;

// A flying disk moves one logical pixel a millisecond on every screen, fast
// or slow: a pace a person can follow.
constexpr std::int64_t kFlightMicrosecondsPerPixel = 1000;

// The drawing halves of a move that has been applied: the disk's flight,
// frame by frame at that pace, followed by the counters and a turn of the
// event loop; or the disk wiped from its old place and drawn at the new one
// at once, with the delay factor's pause.
void AnimateMove(SolveContext &context, int from, int to, const AppliedMove &move);
void QuickMove(SolveContext &context, int from, int to, const AppliedMove &move);

// The move step; makes no move once a stop was asked for. The context's
// geometry tells the rod count, and with it what the delay factor asks.
inline void ExecuteMove(SolveContext &context, int from, int to)
{
    if (Idle)
        return;
    const AppliedMove move = ApplyMove(from, to);
    if (context.Animated)
        AnimateMove(context, from, to, move);
    else if (!DrawsNothing(context))
        QuickMove(context, from, to, move);
}

// The move step of the four-rod sequences: the same step, which four rods
// always draw.
inline void ExecuteMove4(SolveContext &context, int from, int to)
{
    ExecuteMove(context, from, to);
}

} // namespace hanoi
