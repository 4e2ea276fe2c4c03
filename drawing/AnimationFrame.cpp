#include "drawing/AnimationFrame.h"

#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/PaintBox.h"

#include <algorithm>
#include <array>
#include <cstdlib>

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

void DrawFrame(platform::PaintBox &paintBox, const BoardGeometry &g, int rod, int level, int x, int height)
{
    RenderAnimationFrame(BoardBitmap->canvas(), g, rod, level, x, height);
    paintBox.canvas().Draw(0, 0, *BoardBitmap);
    paintBox.showNow();
}

namespace {

BoardGeometry BoardImageGeometry(bool fourRods)
{
    const platform::Canvas &board = BoardBitmap->canvas();
    return GeometryFor(fourRods, board.width(), board.height());
}

} // namespace

void DrawAnimationFrame(platform::PaintBox &paintBox, int rod, int level, int x, int height)
{
    DrawFrame(paintBox, BoardImageGeometry(false), rod, level, x, height);
}

void DrawAnimationFrame4(platform::PaintBox &paintBox, int rod, int level, int x, int height)
{
    DrawFrame(paintBox, BoardImageGeometry(true), rod, level, x, height);
}

namespace {

// The last frame a flight showed, as long as the board image and the paint
// box hold it: the images, their last changes right after it, and where
// its selection frame was.
struct LastFlightFrame {
    const platform::Bitmap *image = nullptr;
    const platform::PaintBox *paintBox = nullptr;
    std::uint64_t imageChange = 0;
    std::uint64_t screenChange = 0;
    QRect selection;
};
LastFlightFrame lastFlightFrame;

bool StillShown(const LastFlightFrame &last, const platform::PaintBox &paintBox)
{
    return last.image == BoardBitmap.get() && last.paintBox == &paintBox
        && last.imageChange == BoardBitmap->canvas().lastChange()
        && last.screenChange == paintBox.canvas().lastChange();
}

// The parts of the board in which a disk's picture at `before` and at
// `after` (equal sizes) differ: along the edges that moved, as far as
// the outline reaches in, when it moved straight by less than its size;
// otherwise both places whole.
struct ChangedParts {
    std::array<QRect, 2> parts;
    int count = 0;
};

ChangedParts DiskChange(const QRect &before, const QRect &after, int reach)
{
    ChangedParts changed;
    if (before == after)
        return changed;
    const int dx = after.left() - before.left();
    const int dy = after.top() - before.top();
    if (before.size() == after.size() && dy == 0 && std::abs(dx) + 2 * reach < before.width()) {
        const int top = before.top();
        const int bottom = before.bottom();
        changed.parts[0] = QRect(QPoint(std::min(before.left(), after.left()), top),
                                 QPoint(std::max(before.left(), after.left()) + reach - 1, bottom));
        changed.parts[1] = QRect(QPoint(std::min(before.right(), after.right()) - reach + 1, top),
                                 QPoint(std::max(before.right(), after.right()), bottom));
        changed.count = 2;
    } else if (before.size() == after.size() && dx == 0 && std::abs(dy) + 2 * reach < before.height()) {
        const int left = before.left();
        const int right = before.right();
        changed.parts[0] = QRect(QPoint(left, std::min(before.top(), after.top())),
                                 QPoint(right, std::max(before.top(), after.top()) + reach - 1));
        changed.parts[1] = QRect(QPoint(left, std::min(before.bottom(), after.bottom()) - reach + 1),
                                 QPoint(right, std::max(before.bottom(), after.bottom())));
        changed.count = 2;
    } else {
        changed.parts[0] = before.united(after);
        changed.count = 1;
    }
    return changed;
}

} // namespace

Flight::Flight(platform::PaintBox &paintBox, const BoardGeometry &g, int rod, int level)
    : paintBox_(paintBox)
    , geometry_(g)
    , rod_(rod)
    , level_(level)
{
    paintBox_.holdPicture(true);
}

Flight::~Flight()
{
    paintBox_.holdPicture(false);
}

void Flight::showFrame(int x, int height)
{
    const QRect disk = FlyingDiskArea(geometry_, rod_, level_, x, height);
    const QRect selection = SelectionFrameArea(geometry_);
    if (disk.isNull() || !StillShown(lastFlightFrame, paintBox_)) {
        DrawFrame(paintBox_, geometry_, rod_, level_, x, height);
    } else if (shownDisk_.isNull()) {
        // The first frame after the flight before: only the selection frame
        // may have moved.
        const QRect changed = disk.united(selection).united(lastFlightFrame.selection);
        render(x, height, &changed, 1);
    } else {
        const ChangedParts changed = DiskChange(shownDisk_, disk, BoardBitmap->grid().outlineReach(1));
        render(x, height, changed.parts.data(), changed.count);
    }
    shownDisk_ = disk;
    lastFlightFrame = {BoardBitmap.get(), &paintBox_, BoardBitmap->canvas().lastChange(),
                       paintBox_.canvas().lastChange(), selection};
}

void Flight::render(int x, int height, const QRect *changed, int count)
{
    if (count == 0)
        return; // the same picture as the frame before
    platform::Canvas &board = BoardBitmap->canvas();
    for (const QRect *part = changed; part < changed + count; ++part) {
        board.setClip(*part);
        RenderAnimationFrame(board, geometry_, rod_, level_, x, height);
        board.clearClip();
        paintBox_.canvas().DrawPart(*part, *BoardBitmap);
    }
    paintBox_.showNow();
}

} // namespace hanoi
