// Renders the whole board into an off-screen image: white background, base
// plate, rods, letters, disks and the frame around the picked disk.
#pragma once

#include "drawing/Geometry.h"

namespace hanoi {

// Fits DiskHeight, then draws the board for the rod count into the canvas.
void RenderBoard(platform::Canvas &canvas, bool fourRods, int width, int height);

// The drawing steps after the fitting, one form per rod count.
void PaintThreeRods(platform::Canvas &canvas, int width, int height);
void PaintFourRods(platform::Canvas &canvas, int width, int height);

// Pieces shared with the animation frames.
void DrawPlateRodsAndLetters(platform::Canvas &canvas, const BoardGeometry &g);
// The disk at level k of rod r, with its top edge `height` pixels above the
// base line and its centre at x.
void DrawDisk(platform::Canvas &canvas, const BoardGeometry &g, int disk, int x, int height);
// The 2-pixel frame around the top disk of the picked rod, if a rod in play
// holding disks is picked.
void DrawSelectionFrame(platform::Canvas &canvas, const BoardGeometry &g);

} // namespace hanoi
