// Board geometry and disk colours shared by every piece of board drawing.
#pragma once

#include "platform/Canvas.h"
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
    int halfWidthLimit; // 100 with three rods, 80 with four
};

inline BoardGeometry GeometryFor(bool fourRods, int width, int height)
{
    const int spacing = width / (fourRods ? 5 : 4);
    return {width,
            height,
            fourRods ? 4 : 3,
            spacing,
            height - BaseOffset,
            spacing / (fourRods ? 4 : 3),
            fourRods ? 80 : 100};
}

inline int HalfWidth(const BoardGeometry &g, int disk) { return g.halfWidthLimit - WidthStep * disk; }

// Yellow for the largest disk, through grey towards blue for smaller ones.
inline platform::Color DiskColor(int disk)
{
    const int a = (disk & 0xFF) * (ColorStep & 0xFF) & 0xFF;
    return platform::Rgb(255 - a, 255 - a, a);
}

// Sets DiskHeight to 18, or lower so that all disks fit above the plate.
void FitDiskHeight(int paintBoxHeight);

} // namespace hanoi
