// One frame of a disk's flight: the whole board with the disk resting at
// (rod, level) drawn instead with its centre at x and its top edge `height`
// pixels above the base line. Rendered into the board image and shown on
// the paint box at once.
#pragma once

#include "drawing/Geometry.h"

namespace platform {
class PaintBox;
}

namespace hanoi {

// Renders the frame into the canvas, with the disk height of the last
// render of the board (a frame fits nothing).
void RenderAnimationFrame(platform::Canvas &canvas, const BoardGeometry &g, int rod, int level, int x, int height);

// Render into BoardBitmap for three or four rods, then copy to the paint box
// and bring it to the screen without waiting for a paint event.
void DrawAnimationFrame(platform::PaintBox &paintBox, int rod, int level, int x, int height);
void DrawAnimationFrame4(platform::PaintBox &paintBox, int rod, int level, int x, int height);

} // namespace hanoi
