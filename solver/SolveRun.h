// The solve run behind the "Solution" button: a solve from the starting
// position, run to its end or until it is asked to stop.
#pragma once

#include "solver/SolveContext.h"

#include <QString>

#include <functional>

namespace hanoi {

// The captions of the button that starts a solve and, while one runs,
// stops it.
inline constexpr const char *kSolveCaption = "Solution";
inline constexpr const char *kStopCaption = "Stop";
inline QString SolveButtonCaption(bool running)
{
    return QString::fromLatin1(running ? kStopCaption : kSolveCaption);
}

// Three-rod solves list at most this many disks' worth of moves.
constexpr int kMaxListedDisks = 18;

// Told true once the solve has begun (Idle is false, the moves are about
// to start) and false once it has ended (Idle is true again).
using SolveReport = std::function<void(bool running)>;

// Sets up the starting position from the options on `fourRods` rods, the
// rod count the solve's start found, solves it, then shows the final
// counters and the board as the solve left it, for the rods in play by
// then. Returns when the solve has ended, completed or stopped. Starts
// nothing unless Idle.
void RunSolve(const GameView &view, bool fourRods, const SolveOptions &options, const SolveReport &report);

} // namespace hanoi
