#include "solver/SolveContext.h"

#include "platform/Messages.h"
#include "platform/PaintBox.h"

namespace hanoi {

SolveContext MakeSolveContext(const GameView &view, bool fourRods, const SolveOptions &options)
{
    SolveContext context;
    context.Window = view;
    context.Animated = options.animated;
    context.DelayFactor = options.delayFactor;
    context.Geometry = GeometryFor(fourRods, view.PB1->width(), view.PB1->height());
    context.ListMoves = options.listMoves;
    return context;
}

void RefreshCounters(SolveContext &context)
{
    ShowMoveCount(context.Window);
    context.EndTick = platform::GetTickCount();
    const auto elapsedMs = static_cast<std::int32_t>(context.EndTick - context.StartTick);
    ShowElapsedTime(context.Window, elapsedMs);
}

} // namespace hanoi
