// Renders the whole board into an off-screen image: white background, base
// plate, rods, letters, disks and the frame around the picked disk.
#pragma once

#include "drawing/Geometry.h"

#include <QRect>

namespace platform {
class PaintBox;
}

namespace hanoi {

// Sets DiskHeight to its full height, or lower so that all disks fit above
// the plate. The renderer calls it before every render.
void FitDiskHeight(int paintBoxHeight);

// Fits DiskHeight, then draws the board for the rod count into the canvas.
void RenderBoard(platform::Canvas &canvas, bool fourRods, int width, int height);

// The drawing steps after the fitting, for the board `g` describes, its
// rod count included.
void PaintBoard(platform::Canvas &canvas, const BoardGeometry &g);
// The four-rod form of PaintBoard, for a paint box of this size.
void PaintFourRods(platform::Canvas &canvas, int width, int height);

// Renders the board into BoardBitmap and copies it onto the paint box; does
// nothing while the images do not exist (before the first activation and
// after closing).
void ShowBoard(platform::PaintBox &paintBox, bool fourRods);

// Pieces shared with the animation frames. Each sets the pen, brush and
// font it draws with.
void DrawPlateRodsAndLetters(platform::Canvas &canvas, const BoardGeometry &g);
// A rod centred at x from row `top` down to (not including) `bottom`: nine
// columns, black at both sides, rod colour between.
void DrawRod(platform::Canvas &canvas, int x, int top, int bottom);
// Disk number `disk` with its centre at x and its top edge `height` pixels
// above the base line.
void DrawDisk(platform::Canvas &canvas, const BoardGeometry &g, int disk, int x, int height);
// The pixels DrawDisk covers.
QRect DiskArea(const BoardGeometry &g, int disk, int x, int height);
// The 2-pixel frame around the top disk of the picked rod, if a rod in play
// holding disks is picked.
void DrawSelectionFrame(platform::Canvas &canvas, const BoardGeometry &g);
// The pixels DrawSelectionFrame covers; null when it draws none.
QRect SelectionFrameArea(const BoardGeometry &g);

} // namespace hanoi
