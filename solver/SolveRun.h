// The solve run behind the solve button (Button2): a solve from the starting
// position, run to its end or until it is asked to stop.
#pragma once

#include "solver/SolveContext.h"

#include <functional>

namespace hanoi {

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
