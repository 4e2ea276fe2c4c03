#include "solver/MoveStep.h"

#include "drawing/AnimationFrame.h"
#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/Messages.h"
#include "platform/PaintBox.h"

namespace hanoi {

void AnimateMove(SolveContext &context, int from, int to, const AppliedMove &move)
{
    platform::PaintBox &box = *context.Window.PB1;
    auto frame = context.Geometry.rods == 4 ? DrawAnimationFrame4 : DrawAnimationFrame;
    const int cs = context.Geometry.columnSpacing;
    // The disk rises to two levels above the tallest tower, crosses, and
    // comes down onto its new level, one pixel per frame.
    const int travel = (DiskCount + 2) * DiskHeight + 2;
    const int level = move.t + 1;

    for (int height = move.k * DiskHeight; height <= travel; ++height)
        frame(box, to, level, from * cs, height);
    const int step = from < to ? 1 : -1;
    for (int x = from * cs;; x += step) {
        frame(box, to, level, x, travel);
        if (x == to * cs)
            break;
    }
    for (int height = travel; height >= level * DiskHeight; --height)
        frame(box, to, level, to * cs, height);

    RefreshCounters(context);
    platform::ProcessMessages();
}

void QuickMove(SolveContext &context, int from, int to, const AppliedMove &move)
{
    platform::Canvas &canvas = context.Window.PB1->canvas();
    const BoardGeometry &g = context.Geometry;
    const bool fourRods = g.rods == 4;
    const platform::Bitmap &strip = EraseStripFor(fourRods);

    // Wipe the disk from its old place: background and rod, stretched to
    // the height of one level.
    const int left = from * g.columnSpacing - EraseStripCentre(fourRods);
    const int top = g.baseLine - move.k * DiskHeight - 1;
    canvas.StretchDraw(QRect(left, top, strip.width(), DiskHeight + 1), strip);

    // Draw it at the new place, exactly where the board renderer puts it.
    DrawDisk(canvas, g, move.d, to * g.columnSpacing, (move.t + 1) * DiskHeight);

    if (const std::uint32_t pause = PauseMs(context))
        platform::Sleep(pause);
    if (RefreshesCountersNow(context))
        RefreshCounters(context);
}

} // namespace hanoi
