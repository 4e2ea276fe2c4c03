#include "drawing/Images.h"

#include "drawing/Geometry.h"

namespace hanoi {

std::unique_ptr<platform::Bitmap> BoardBitmap;
std::unique_ptr<platform::Bitmap> EraseStrip;
std::unique_ptr<platform::Bitmap> EraseStrip4;

std::unique_ptr<platform::Bitmap> MakeEraseStrip(int width, int centre)
{
    auto strip = std::make_unique<platform::Bitmap>(width, 19);
    platform::Canvas &c = strip->canvas();
    c.setBrushColor(kRodColor);
    // The outline's top and bottom rows fall outside the image.
    c.Rectangle(centre - 4, -1, centre + 5, 21);
    return strip;
}

void MakeImages(int paintBoxWidth, int paintBoxHeight)
{
    BoardBitmap = std::make_unique<platform::Bitmap>(paintBoxWidth, paintBoxHeight);
    EraseStrip = MakeEraseStrip(202, 100);
    EraseStrip4 = MakeEraseStrip(162, 80);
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
