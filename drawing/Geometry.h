// Board geometry and disk colours shared by every piece of board drawing.
#pragma once

#include "platform/Canvas.h"
#include "puzzle/BoardLayout.h"
#include "puzzle/State.h"

namespace hanoi {

inline constexpr platform::Color kPlateColor = platform::Rgb(192, 192, 128);
inline constexpr platform::Color kRodColor = platform::Rgb(128, 192, 192);

struct BoardGeometry {
    int width;          // of the paint box
    int height;
    int rods;           // rods drawn
    int columnSpacing;  // rod r is centred at r * columnSpacing
    int baseLine;       // top row of the base plate
    int plateInset;
    int halfWidthLimit; // no disk is as wide as twice this
};

inline BoardGeometry GeometryFor(bool fourRods, int width, int height)
{
    const int spacing = ColumnSpacing(fourRods, width);
    const int rods = RodsInPlay(fourRods);
    // The plate reaches in from each edge by a column spacing over the
    // number of rods.
    return {width, height, rods, spacing, height - BaseOffset, spacing / rods, HalfWidthLimit(fourRods)};
}

// Rows kept free above the tallest tower, below the rods' tops.
inline constexpr int kHeadroom = 40;
// The rods reach this far above the highest level a disk can take.
inline constexpr int kRodAboveTower = 10;

// The height of one level of disks in a game of `disks` disks on a board
// `boardHeight` high: the full height, or lower so that all disks fit above
// the plate.
inline int FittedDiskHeight(int boardHeight, int disks)
{
    const double q = static_cast<double>(boardHeight - BaseOffset - kHeadroom) / disks;
    return q < kFullDiskHeight ? static_cast<int>(q) : kFullDiskHeight;
}

// The top row of the rods over a tower of `disks` levels `diskHeight` high.
inline int RodTop(const BoardGeometry &g, int disks, int diskHeight)
{
    return g.baseLine - disks * diskHeight - kRodAboveTower;
}

// Half the width of disk `disk` when each disk is `widthStep` narrower than
// the one below it.
inline int HalfWidth(const BoardGeometry &g, int widthStep, int disk) { return g.halfWidthLimit - widthStep * disk; }
inline int HalfWidth(const BoardGeometry &g, int disk) { return HalfWidth(g, WidthStep, disk); }

// Yellow for the largest disk, through grey towards blue for smaller ones,
// by steps of `colorStep`.
inline platform::Color DiskColor(int disk, int colorStep)
{
    const int a = (disk & 0xFF) * (colorStep & 0xFF) & 0xFF;
    return platform::Rgb(255 - a, 255 - a, a);
}
inline platform::Color DiskColor(int disk) { return DiskColor(disk, ColorStep); }

} // namespace hanoi
