// The off-screen images of the board: the board image itself and the two
// strips that wipe a disk from the screen. Made once when the window is
// first shown, released when it closes.
#pragma once

#include "platform/Canvas.h"

#include <memory>

namespace hanoi {

// Written by MakeImages and ReleaseImages only.
extern std::unique_ptr<platform::Bitmap> BoardBitmap;
extern std::unique_ptr<platform::Bitmap> EraseStrip;   // three rods
extern std::unique_ptr<platform::Bitmap> EraseStrip4;  // four rods

// Makes the board image at the paint box's size, then both erase strips.
void MakeImages(int paintBoxWidth, int paintBoxHeight);
void ReleaseImages();
bool ImagesExist();

// The erase strip of a rod count: one level high, as wide as the widest
// disk, showing the cross-section of a rod (black, seven columns of rod
// colour, black) in its middle and white elsewhere. Laid with its middle
// on a rod's centre it covers the rod's columns exactly.
std::unique_ptr<platform::Bitmap> MakeEraseStrip(bool fourRods);
// The strip of a rod count, as made by MakeImages.
const platform::Bitmap &EraseStripFor(bool fourRods);
// How far left of a rod's centre its strip begins.
int EraseStripCentre(bool fourRods);

} // namespace hanoi
