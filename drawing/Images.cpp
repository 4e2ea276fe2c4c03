#include "drawing/Images.h"

#include "drawing/BoardRenderer.h"

namespace hanoi {

std::unique_ptr<platform::Bitmap> BoardBitmap;
EraseStripSet<3> EraseStrip;
EraseStripSet<4> EraseStrip4;

int EraseStripLeft(const BoardGeometry &g, int rod)
{
    // The strip's middle column is as far from its left edge as the widest
    // disk could reach from the rod's centre.
    return rod * g.columnSpacing - g.halfWidthLimit;
}

std::unique_ptr<platform::Bitmap> MakeEraseStrip(const BoardGeometry &g, int rod, const platform::PixelGrid &grid)
{
    const int middle = g.halfWidthLimit;
    const platform::PixelGrid stripGrid(grid.scale(), QPoint(EraseStripLeft(g, rod), 0));
    auto strip = std::make_unique<platform::Bitmap>(2 * middle + 2, kFullDiskHeight + 1, stripGrid);
    // The outline's top and bottom rows fall outside the image, however
    // far into the next logical row the screen's scale makes them reach.
    const int beyond = strip->grid().outlineReach(1);
    DrawRod(strip->canvas(), middle, -beyond, strip->height() + 1 + beyond);
    return strip;
}

const platform::Bitmap &EraseStripFor(const BoardGeometry &g, int rod)
{
    const auto slot = static_cast<std::size_t>(rod - 1);
    return g.rods == 4 ? *EraseStrip4[slot] : *EraseStrip[slot];
}

namespace {

template <std::size_t RodCount>
void MakeStrips(EraseStripSet<RodCount> &strips, const BoardGeometry &g, const platform::PixelGrid &grid)
{
    for (std::size_t i = 0; i < RodCount; ++i)
        strips[i] = MakeEraseStrip(g, static_cast<int>(i) + 1, grid);
}

} // namespace

void MakeImages(int paintBoxWidth, int paintBoxHeight, const platform::PixelGrid &grid)
{
    BoardBitmap = std::make_unique<platform::Bitmap>(paintBoxWidth, paintBoxHeight, grid);
    MakeStrips(EraseStrip, GeometryFor(false, paintBoxWidth, paintBoxHeight), grid);
    MakeStrips(EraseStrip4, GeometryFor(true, paintBoxWidth, paintBoxHeight), grid);
}

void ReleaseImages()
{
    BoardBitmap.reset();
    EraseStrip = {};
    EraseStrip4 = {};
}

bool ImagesExist()
{
    return BoardBitmap != nullptr;
}

} // namespace hanoi
