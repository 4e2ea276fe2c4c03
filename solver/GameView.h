// Showing the game on its controls: a new game, and the move counters.
// The window and the solve run share these.
#pragma once

#include "solver/SolveContext.h"

namespace hanoi {

// Sets up a new game of `disks` disks on three or four rods (NewGame),
// shows its minimum number of moves, empties the list of moves and paints
// the board.
void ResetGame(const SolveView &view, bool fourRods, int disks);

// Writes the move count and its share of the minimum.
void ShowMoveCount(const SolveView &view);

} // namespace hanoi
