#include "solver/SolveContext.h"

#include "platform/Label.h"
#include "platform/Messages.h"
#include "platform/NumberFormat.h"
#include "platform/PaintBox.h"
#include "solver/GameView.h"

#include <QAbstractButton>

namespace hanoi {

bool FourRods(const SolveView &view)
{
    return view.R2->isChecked();
}

SolveContext MakeSolveContext(const SolveView &view, const SolveOptions &options)
{
    SolveContext context;
    context.Window = view;
    context.Animated = options.animated;
    context.DelayFactor = options.delayFactor;
    context.Geometry = GeometryFor(FourRods(view), view.PB1->width(), view.PB1->height());
    context.ListMoves = options.listMoves;
    return context;
}

void RefreshCounters(SolveContext &context)
{
    ShowMoveCount(context.Window);
    context.EndTick = platform::GetTickCount();
    const auto elapsedMs = static_cast<std::int32_t>(context.EndTick - context.StartTick);
    platform::SetCaption(context.Window.L4, platform::FloatText(elapsedMs / 1000.0) + QStringLiteral(" s"));
}

} // namespace hanoi
