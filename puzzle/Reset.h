// Setting up a new game and its minimum number of moves.
#pragma once

namespace hanoi {

// The minimum number of moves for n disks: 2^n - 1 with three rods, the
// Frame-Stewart number with four.
double MinimumMoves(bool fourRods, int n);

// Clears the rods in play, puts disks 1..n on rod A, zeroes the move count
// and sets the colour and width steps and MinMoves. Rod 4 is left alone in
// three-rod mode.
void NewGame(bool fourRods, int n);

} // namespace hanoi
