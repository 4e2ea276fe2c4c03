// Showing the game on its controls: a new game, and the move counters.
// The window and the solve run share these.
#pragma once

#include "solver/SolveContext.h"

namespace hanoi {

// Sets up a new game of `disks` disks on the rods in play (NewGame), shows
// its minimum number of moves, empties the list of moves and paints the
// board.
void ResetGame(const SolveView &view, int disks);

// Renders the board for the rods in play and shows it.
void ShowGameBoard(const SolveView &view);

// Writes the move count and its share of the minimum.
void ShowMoveCount(const SolveView &view);

} // namespace hanoi
