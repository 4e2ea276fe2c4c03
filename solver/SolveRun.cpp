#include "solver/SolveRun.h"

#include "display/GameView.h"
#include "drawing/BoardRenderer.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/PaintBox.h"
#include "puzzle/State.h"
#include "solver/Sequences.h"

#include <string_view>

namespace hanoi {

void RunSolve(const GameView &view, bool fourRods, const SolveOptions &options, const SolveReport &report)
{
    if (!Idle)
        return;
    // Each solve has its own context: a solve started while an older one
    // unwinds must not disturb the older one's clocks. It is made for the
    // rod count in play at the start; a change of it while the solve runs
    // stops the solve and sets up a new game.
    SolveContext context = MakeSolveContext(view, fourRods, options);

    ResetGame(view, fourRods, options.disks);
    const int n = DiskCount;
    ShowBoard(*view.PB1, fourRods);
    view.lb2->clear();
    Idle = false;
    report(true);
    context.StartTick = platform::GetTickCount();
    MoveCount = 0;
    if (!fourRods && n > kMaxListedDisks && context.ListMoves) {
        context.ListMoves = false;
        view.lb2->addLine(std::string_view("too many moves"));
    }

    platform::ResetMessageThrottle();
    if (fourRods)
        SolveFourRods(context, n);
    else
        SolveThreeRods(context, n);

    RefreshCounters(context);
    // The board as it stands now, for the rods in play now, asked anew: the
    // player may have chosen the other rod count, or started and finished
    // another solve, while this one ran.
    ShowBoard(*view.PB1, FourRods(view));
    Idle = true;
    report(false);
}

} // namespace hanoi
