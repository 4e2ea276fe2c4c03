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

inline int HalfWidth(const BoardGeometry &g, int disk) { return g.halfWidthLimit - WidthStep * disk; }

// Yellow for the largest disk, through grey towards blue for smaller ones.
inline platform::Color DiskColor(int disk)
{
    const int a = (disk & 0xFF) * (ColorStep & 0xFF) & 0xFF;
    return platform::Rgb(255 - a, 255 - a, a);
}

} // namespace hanoi
