#include "solver/SolveRun.h"

#include "drawing/BoardRenderer.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "puzzle/State.h"
#include "solver/GameView.h"
#include "solver/Sequences.h"

#include <string_view>

namespace hanoi {

void RunSolve(const SolveView &view, const SolveOptions &options, const SolveReport &report)
{
    if (!Idle)
        return;
    // Each solve has its own context: a solve started while an older one
    // unwinds must not disturb the older one's clocks.
    SolveContext context = MakeSolveContext(view, options);

    ResetGame(view, options.fourRods, options.disks);
    const int n = DiskCount;
    ShowBoard(*view.PB1, options.fourRods);
    view.lb2->clear();
    Idle = false;
    report(true);
    context.StartTick = platform::GetTickCount();
    MoveCount = 0;
    if (!options.fourRods && n > kMaxListedDisks && context.ListMoves) {
        context.ListMoves = false;
        view.lb2->addLine(std::string_view("too many moves"));
    }

    platform::ResetMessageThrottle();
    if (options.fourRods)
        SolveFourRods(context, n);
    else
        SolveThreeRods(context, n);

    RefreshCounters(context);
    ShowBoard(*view.PB1, options.fourRods);
    Idle = true;
    report(false);
}

} // namespace hanoi
