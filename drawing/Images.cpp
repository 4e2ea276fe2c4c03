#include "drawing/Images.h"

#include "drawing/BoardRenderer.h"
#include "drawing/Geometry.h"

namespace hanoi {

std::unique_ptr<platform::Bitmap> BoardBitmap;
EraseStripSet<3> EraseStrip;
EraseStripSet<4> EraseStrip4;

int EraseStripCentre(bool fourRods)
{
    return HalfWidthLimit(fourRods);
}

std::unique_ptr<platform::Bitmap> MakeEraseStrip(bool fourRods, int left, const platform::PixelGrid &grid)
{
    const int centre = EraseStripCentre(fourRods);
    auto strip = std::make_unique<platform::Bitmap>(2 * centre + 2, kFullDiskHeight + 1,
                                                    platform::PixelGrid(grid.scale(), QPoint(left, 0)));
    // The outline's top and bottom rows fall outside the image, however
    // far into the next logical row the screen's scale makes them reach.
    const int beyond = strip->grid().outlineReach(1);
    DrawRod(strip->canvas(), centre, -beyond, strip->height() + 1 + beyond);
    return strip;
}

const platform::Bitmap &EraseStripFor(bool fourRods, int rod)
{
    return fourRods ? *EraseStrip4[static_cast<std::size_t>(rod - 1)] : *EraseStrip[static_cast<std::size_t>(rod - 1)];
}

namespace {

template <std::size_t RodCount>
void MakeStrips(EraseStripSet<RodCount> &strips, int paintBoxWidth, const platform::PixelGrid &grid)
{
    const bool fourRods = RodCount == 4;
    const int spacing = ColumnSpacing(fourRods, paintBoxWidth);
    for (std::size_t i = 0; i < RodCount; ++i) {
        const int rod = static_cast<int>(i) + 1;
        strips[i] = MakeEraseStrip(fourRods, rod * spacing - EraseStripCentre(fourRods), grid);
    }
}

} // namespace

void MakeImages(int paintBoxWidth, int paintBoxHeight, const platform::PixelGrid &grid)
{
    BoardBitmap = std::make_unique<platform::Bitmap>(paintBoxWidth, paintBoxHeight, grid);
    MakeStrips(EraseStrip, paintBoxWidth, grid);
    MakeStrips(EraseStrip4, paintBoxWidth, grid);
}

void ReleaseImages()
{
    BoardBitmap.reset();
    for (auto &strip : EraseStrip)
        strip.reset();
    for (auto &strip : EraseStrip4)
        strip.reset();
}

bool ImagesExist()
{
    return BoardBitmap != nullptr;
}

} // namespace hanoi
