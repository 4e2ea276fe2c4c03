// The texts of the game's counters, as the player's play and the solves
// show them.
#pragma once

#include <QString>

#include <cstdint>

namespace hanoi {

// MoveCount, as a whole number.
QString MoveCountText();
// MoveCount as a percentage of MinMoves: four significant digits, at least
// two exponent digits.
QString PercentOfMinimumText();
// The minimum: above a thousand million it is given in thousand millions
// with two significant digits and " Md.".
QString MinMovesText(double minMoves);
// The time a solve took, in seconds with " s".
QString ElapsedTimeText(std::int32_t elapsedMs);

} // namespace hanoi
