// The off-screen images of the board: the board image itself and the two
// strips that wipe a disk from the screen. Made once when the window is
// first shown, released when it closes.
#pragma once

#include "platform/Canvas.h"

#include <memory>

namespace hanoi {

extern std::unique_ptr<platform::Bitmap> BoardBitmap;
extern std::unique_ptr<platform::Bitmap> EraseStrip;   // three rods, 202 x 19
extern std::unique_ptr<platform::Bitmap> EraseStrip4;  // four rods, 162 x 19

// Makes the board image at the paint box's size, then both erase strips.
void MakeImages(int paintBoxWidth, int paintBoxHeight);
void ReleaseImages();
bool ImagesExist();

// A strip of the given width, 19 rows high: the cross-section of a rod
// (black, seven columns of rod colour, black) centred at column `centre`,
// white elsewhere. Laid `centre` pixels left of a rod's centre it covers
// the rod's columns exactly.
std::unique_ptr<platform::Bitmap> MakeEraseStrip(int width, int centre);

} // namespace hanoi
