// The settings and clocks of one running solve, the controls it may touch,
// and what its delay factor asks of the moves.
#pragma once

#include "display/GameView.h"
#include "drawing/Geometry.h"
#include "puzzle/State.h"

#include <cstdint>

namespace hanoi {

// What the player chose for a solve, read from the controls as it starts.
struct SolveOptions {
    int disks = kMinDisks;   // for the reset that sets up the starting position
    bool animated = false;
    std::int32_t delayFactor = 0;
    bool listMoves = false;  // as checked; the solve run may still refuse
};

struct SolveContext {
    GameView Window;
    bool Animated = false;
    std::int32_t DelayFactor = 0;
    // The board as the solve draws it; its column spacing and base line
    // are the solve's.
    BoardGeometry Geometry{};
    std::uint32_t StartTick = 0;
    std::uint32_t EndTick = 0;
    bool ListMoves = false;
};

// The context of a solve with these options on these controls, on
// `fourRods` rods, its clocks not yet started. The solve run, the tests and
// the benchmarks all make theirs here.
SolveContext MakeSolveContext(const GameView &view, bool fourRods, const SolveOptions &options);
// The same for the rod count the buttons show now.
inline SolveContext MakeSolveContext(const GameView &view, const SolveOptions &options)
{
    return MakeSolveContext(view, FourRods(view), options);
}

// What the delay factor means for moves that are not animated.
// Three rods with a negative delay factor draw nothing at all; four rods
// draw such moves as with 0.
inline bool DrawsNothing(const SolveContext &context)
{
    return context.Geometry.rods == 3 && !context.Animated && context.DelayFactor < 0;
}
// Animated moves, and moves with a pause, are shown one by one, and events
// are let in after each of them; other solves let them in now and then.
inline bool ShowsMovesOneByOne(const SolveContext &context)
{
    return context.Animated || context.DelayFactor > 0;
}
// The pause after a move that is drawn at once: 20 ms per step of the
// delay factor.
constexpr std::uint32_t kPauseMsPerDelayStep = 20;
inline std::uint32_t PauseMs(const SolveContext &context)
{
    return context.DelayFactor > 0 ? static_cast<std::uint32_t>(context.DelayFactor) * kPauseMsPerDelayStep : 0;
}
// Counters are written after every move with a pause, otherwise after
// every thousandth move.
constexpr std::int64_t kCounterRefreshMoves = 1000;
inline bool RefreshesCountersNow(const SolveContext &context)
{
    return context.DelayFactor > 0 || MoveCount % kCounterRefreshMoves == 0;
}

// Writes the move count, the elapsed seconds and the percentage of the
// minimum, and takes EndTick.
void RefreshCounters(SolveContext &context);

} // namespace hanoi
