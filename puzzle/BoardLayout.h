// The board's proportions, in pixels of the paint box: shared by the
// player's clicks, the widths and colours of the disks and every picture of
// the board.
#pragma once

namespace hanoi {

// Rod r stands at r times the column spacing: a quarter of the board's
// width with three rods, a fifth with four.
constexpr int ColumnSpacing(bool fourRods, int boardWidth)
{
    return boardWidth / (fourRods ? 5 : 4);
}

// Disks are narrower than twice this, and a click closer than this to a
// rod's centre hits the rod.
constexpr int HalfWidthLimit(bool fourRods)
{
    return fourRods ? 80 : 100;
}

// How much narrower each disk is than the one below it, in a game of
// `disks` disks.
constexpr int WidthStepFor(bool fourRods, int disks)
{
    return HalfWidthLimit(fourRods) / (disks + 3);
}

// The step of the disks' colours in a game of `disks` disks.
constexpr int ColorStepFor(int disks)
{
    return 255 / (disks + 2);
}

// The board columns first..last in which a click hits rod r: those closer
// than the half-width limit to its centre.
struct ColumnRange {
    int first;
    int last;
};
constexpr ColumnRange RodHitColumns(bool fourRods, int boardWidth, int rod)
{
    const int centre = rod * ColumnSpacing(fourRods, boardWidth);
    return {centre - HalfWidthLimit(fourRods) + 1, centre + HalfWidthLimit(fourRods) - 1};
}

} // namespace hanoi
