#include "drawing/Images.h"

#include "drawing/BoardRenderer.h"

namespace hanoi {

std::unique_ptr<platform::Bitmap> BoardBitmap;
std::unique_ptr<platform::Bitmap> EraseStrip;
std::unique_ptr<platform::Bitmap> EraseStrip4;

int EraseStripCentre(bool fourRods)
{
    return HalfWidthLimit(fourRods);
}

std::unique_ptr<platform::Bitmap> MakeEraseStrip(bool fourRods)
{
    const int centre = EraseStripCentre(fourRods);
    auto strip = std::make_unique<platform::Bitmap>(2 * centre + 2, kFullDiskHeight + 1);
    // The outline's top and bottom rows fall outside the image.
    DrawRod(strip->canvas(), centre, -1, strip->height() + 2);
    return strip;
}

const platform::Bitmap &EraseStripFor(bool fourRods)
{
    return fourRods ? *EraseStrip4 : *EraseStrip;
}

void MakeImages(int paintBoxWidth, int paintBoxHeight)
{
    BoardBitmap = std::make_unique<platform::Bitmap>(paintBoxWidth, paintBoxHeight);
    EraseStrip = MakeEraseStrip(false);
    EraseStrip4 = MakeEraseStrip(true);
}

void ReleaseImages()
{
    BoardBitmap.reset();
    EraseStrip.reset();
    EraseStrip4.reset();
}

bool ImagesExist()
{
    return BoardBitmap != nullptr;
}

} // namespace hanoi
