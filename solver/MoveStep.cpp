#include "solver/MoveStep.h"

#include "drawing/AnimationFrame.h"
#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/Messages.h"
#include "platform/PaintBox.h"
#include "platform/ScreenPace.h"

#include <algorithm>

namespace hanoi {

void AnimateMove(SolveContext &context, int from, int to, const AppliedMove &move)
{
    Flight flight(*context.Window.PB1, context.Geometry, to, move.toLevel);
    const FlightPath path(context.Geometry.columnSpacing, from, move.fromLevel, to, move.toLevel, DiskCount,
                          DiskHeight);
    platform::ScreenPace screen(*context.Window.PB1);

    // Frame i is due i steps of the pace after the first; the screen shows
    // one picture per refresh, each the position due by then, so the disk
    // keeps its pace on any screen; the last always shows it at rest. The
    // first is shown at once.
    const int last = path.frames() - 1;
    const std::int64_t start = platform::NowMicroseconds();
    for (int next = 0;;) {
        if (next > 0)
            screen.waitForPicture(start + next * kFlightMicrosecondsPerPixel);
        const std::int64_t now = next > 0 ? platform::NowMicroseconds() : start;
        screen.shown(now);
        const std::int64_t due = (now - start) / kFlightMicrosecondsPerPixel;
        const int frame = static_cast<int>(std::clamp<std::int64_t>(due, next, last));
        const FlightPath::Position p = path.at(frame);
        flight.showFrame(p.x, p.height);
        if (frame == last)
            break;
        next = frame + 1;
    }

    RefreshCounters(context);
    platform::ProcessMessages();
}

void QuickMove(SolveContext &context, int from, int to, const AppliedMove &move)
{
    platform::Canvas &canvas = context.Window.PB1->canvas();
    const BoardGeometry &g = context.Geometry;
    const platform::Bitmap &strip = EraseStripFor(g, from);

    // Wipe the disk from its old place: background and rod, stretched to
    // the height of one level.
    const int top = g.baseLine - move.fromLevel * DiskHeight - 1;
    canvas.StretchDraw(QRect(EraseStripLeft(g, from), top, strip.width(), DiskHeight + 1), strip);

    // Draw it at the new place, exactly where the board renderer puts it.
    DrawDisk(canvas, g, move.disk, to * g.columnSpacing, move.toLevel * DiskHeight);

    if (const std::uint32_t pause = PauseMs(context))
        platform::Pause(pause);
    if (RefreshesCountersNow(context))
        RefreshCounters(context);
}

} // namespace hanoi
