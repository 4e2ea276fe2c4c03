#include "solver/MoveStep.h"

#include "drawing/AnimationFrame.h"
#include "drawing/Geometry.h"
#include "drawing/Images.h"
#include "platform/Label.h"
#include "platform/Messages.h"
#include "platform/NumberFormat.h"
#include "platform/PaintBox.h"

namespace hanoi {

void RefreshCounters(SolveContext &context)
{
    platform::SetCaption(context.Window.p2L5, platform::IntText(MoveCount));
    context.EndTick = platform::GetTickCount();
    const auto elapsedMs = static_cast<std::int32_t>(context.EndTick - context.StartTick);
    platform::SetCaption(context.Window.L4, platform::FloatText(elapsedMs / 1000.0) + QStringLiteral(" s"));
    platform::SetCaption(context.Window.L9,
                         platform::FormatGeneral(static_cast<double>(MoveCount) * 100.0 / MinMoves, 4, 2));
}

namespace detail {

void AnimateMove(SolveContext &context, bool fourRods, int from, int to, int k, int t)
{
    platform::PaintBox &box = *context.Window.PB1;
    auto frame = fourRods ? DrawAnimationFrame4 : DrawAnimationFrame;
    const int cs = context.ColumnSpacing;
    const int travel = (DiskCount + 2) * DiskHeight + 2;
    const int level = t + 1;

    for (int height = k * DiskHeight; height <= travel; ++height)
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

void QuickMove(SolveContext &context, bool fourRods, int from, int to, int k, int t, int d)
{
    platform::Canvas &canvas = context.Window.PB1->canvas();
    const int cs = context.ColumnSpacing;
    const platform::Bitmap &strip = fourRods ? *EraseStrip4 : *EraseStrip;
    const int limit = fourRods ? 80 : 100;

    // Wipe the disk from its old place: background and rod, stretched to
    // the height of one level.
    const int left = from * cs - limit;
    const int top = context.BaseLine - k * DiskHeight - 1;
    canvas.StretchDraw(QRect(left, top, strip.width(), DiskHeight + 1), strip);

    // Draw it at the new place, exactly where the board renderer puts it.
    canvas.setBrushColor(DiskColor(d));
    const int h = limit - WidthStep * d;
    const int y = context.BaseLine - (t + 1) * DiskHeight;
    canvas.Rectangle(to * cs - h, y, to * cs + h + 1, y + DiskHeight - 1);

    if (context.DelayFactor > 0)
        platform::Sleep(static_cast<std::uint32_t>(context.DelayFactor) * 20);
    if (context.DelayFactor > 0 || MoveCount % 1000 == 0)
        RefreshCounters(context);
}

} // namespace detail

} // namespace hanoi
