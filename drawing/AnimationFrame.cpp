#include "drawing/AnimationFrame.h"

#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/PaintBox.h"

namespace hanoi {

void RenderAnimationFrame(platform::Canvas &c, const BoardGeometry &g, int rod, int level, int x, int height)
{
    // The whole image turns white; the outline of the clearing rectangle
    // would lie wholly outside it, so this is a plain fill.
    c.setBrushColor(platform::clWhite);
    c.FillAll(platform::clWhite);

    DrawPlateRodsAndLetters(c, g);

    for (int r = 1; r <= g.rods; ++r) {
        for (int k = 1; k <= Rods[r][0]; ++k) {
            if (r == rod && k == level)
                DrawDisk(c, g, Rods[r][k], x, height);
            else
                DrawDisk(c, g, Rods[r][k], r * g.columnSpacing, k * DiskHeight);
        }
    }

    DrawSelectionFrame(c, g);
}

namespace {

void drawFrame(platform::PaintBox &paintBox, bool fourRods, int rod, int level, int x, int height)
{
    platform::Canvas &board = BoardBitmap->canvas();
    RenderAnimationFrame(board, GeometryFor(fourRods, board.width(), board.height()), rod, level, x, height);
    paintBox.canvas().Draw(0, 0, *BoardBitmap);
    paintBox.showNow();
}

} // namespace

void DrawAnimationFrame(platform::PaintBox &paintBox, int rod, int level, int x, int height)
{
    drawFrame(paintBox, false, rod, level, x, height);
}

void DrawAnimationFrame4(platform::PaintBox &paintBox, int rod, int level, int x, int height)
{
    drawFrame(paintBox, true, rod, level, x, height);
}

} // namespace hanoi
