// The off-screen images of the board: the board image itself and the
// strips that wipe a disk from the screen. Made once when the window is
// first shown (again only if the window moves to a screen of another
// scale), released when it closes.
#pragma once

#include "drawing/Geometry.h"
#include "platform/Canvas.h"

#include <array>
#include <cstddef>
#include <memory>

namespace hanoi {

// The erase strip of a rod count, once for every rod (element r - 1 for
// rod r): the same picture, each copy on the device pixels of its own rod's
// place on the board. At a scale where a logical pixel is not a whole
// number of device pixels, rods at different places fall differently on
// the device pixels, and a strip matches to the device pixel only the rod
// it was drawn for. At scale 1 every copy is the same image.
template <std::size_t RodCount>
using EraseStripSet = std::array<std::unique_ptr<platform::Bitmap>, RodCount>;

// Written by MakeImages and ReleaseImages only.
extern std::unique_ptr<platform::Bitmap> BoardBitmap;
extern EraseStripSet<3> EraseStrip;  // three rods
extern EraseStripSet<4> EraseStrip4; // four rods

// Makes the board image at the paint box's size on its pixel grid, then
// the erase strips.
void MakeImages(int paintBoxWidth, int paintBoxHeight, const platform::PixelGrid &grid = {});
void ReleaseImages();
bool ImagesExist();

// The erase strip of the board `g` describes, for laying at rod `rod`: one
// level high, as wide as the widest disk, showing the cross-section of a
// rod (black, seven columns of rod colour, black) in its middle and white
// elsewhere. Laid with its middle on the rod's centre it covers the rod's
// columns exactly. `grid` is the board's pixel grid.
std::unique_ptr<platform::Bitmap> MakeEraseStrip(const BoardGeometry &g, int rod, const platform::PixelGrid &grid = {});
// The strip for laying at rod `rod` of the board `g` describes, as made by
// MakeImages.
const platform::Bitmap &EraseStripFor(const BoardGeometry &g, int rod);
// The board column where the strip of rod `rod` begins.
int EraseStripLeft(const BoardGeometry &g, int rod);

} // namespace hanoi
