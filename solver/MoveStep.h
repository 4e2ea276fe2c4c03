// One move of the automatic solution: take the top disk of `from`, put it
// on `to`, count it, and show it animated, drawn at once, or not at all.
#pragma once

#include "puzzle/State.h"
#include "solver/SolveContext.h"

namespace hanoi {

namespace detail {
// The drawing half of a move; k and t are the disk counts of the source and
// target rods before the move, d the disk.
void AnimateMove(SolveContext &context, bool fourRods, int from, int to, int k, int t);
void QuickMove(SolveContext &context, bool fourRods, int from, int to, int k, int t, int d);

// Moves the top disk of `from` onto `to` and counts the move; k and t are
// the counts before the move, d the disk.
struct AppliedMove {
    int k;
    int t;
    int d;
};

inline AppliedMove ApplyMove(int from, int to)
{
    ++MoveCount;
    const int k = Rods[from][0];
    const int t = Rods[to][0];
    const int d = Rods[from][k];
    Rods[to][t + 1] = d;
    Rods[from][0] = k - 1;
    Rods[to][0] = t + 1;
    return {k, t, d};
}

template <bool FourRods>
inline void MoveStep(SolveContext &context, int from, int to)
{
    if (Idle)
        return;
    const auto [k, t, d] = ApplyMove(from, to);
    if (context.Animated)
        AnimateMove(context, FourRods, from, to, k, t);
    else if (FourRods || context.DelayFactor >= 0)
        QuickMove(context, FourRods, from, to, k, t, d);
}
} // namespace detail

// Three rods: with a negative delay factor nothing is drawn at all.
inline void ExecuteMove(SolveContext &context, int from, int to)
{
    detail::MoveStep<false>(context, from, to);
}

// Four rods: a negative delay factor draws like 0.
inline void ExecuteMove4(SolveContext &context, int from, int to)
{
    detail::MoveStep<true>(context, from, to);
}

} // namespace hanoi
