// The texts of the game's counters, as the window and the solver show them.
#pragma once

#include <QString>

namespace hanoi {

// MoveCount, as a whole number.
QString MoveCountText();
// MoveCount as a percentage of MinMoves: four significant digits, at least
// two exponent digits.
QString PercentOfMinimumText();
// The minimum: above a thousand million it is given in thousand millions
// with two significant digits and " Md.".
QString MinMovesText(double minMoves);

} // namespace hanoi
