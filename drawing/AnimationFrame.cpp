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

QRect FlyingDiskArea(const BoardGeometry &g, int rod, int level, int x, int height)
{
    if (rod < 1 || rod > g.rods || level < 1 || level > Rods[rod][0])
        return {};
    return DiskArea(g, Rods[rod][level], x, height);
}

namespace {

BoardGeometry BoardImageGeometry(bool fourRods)
{
    const platform::Canvas &board = BoardBitmap->canvas();
    return GeometryFor(fourRods, board.width(), board.height());
}

void drawFrame(platform::PaintBox &paintBox, bool fourRods, int rod, int level, int x, int height)
{
    RenderAnimationFrame(BoardBitmap->canvas(), BoardImageGeometry(fourRods), rod, level, x, height);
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

Flight::Flight(platform::PaintBox &paintBox, bool fourRods, int rod, int level)
    : paintBox_(paintBox)
    , geometry_(BoardImageGeometry(fourRods))
    , rod_(rod)
    , level_(level)
{
}

void Flight::showFrame(int x, int height)
{
    const QRect disk = FlyingDiskArea(geometry_, rod_, level_, x, height);
    if (shownDisk_.isNull() || disk.isNull() || image_ != BoardBitmap.get()) {
        image_ = BoardBitmap.get();
        (geometry_.rods == 4 ? DrawAnimationFrame4 : DrawAnimationFrame)(paintBox_, rod_, level_, x, height);
        shownDisk_ = disk;
        return;
    }
    const QRect changed = shownDisk_.united(disk);
    platform::Canvas &board = BoardBitmap->canvas();
    board.setClip(changed);
    RenderAnimationFrame(board, geometry_, rod_, level_, x, height);
    board.clearClip();
    paintBox_.canvas().DrawPart(changed, *BoardBitmap);
    paintBox_.showNow();
    shownDisk_ = disk;
}

} // namespace hanoi
