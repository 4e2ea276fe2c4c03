#include "solver/SolveRun.h"

#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "solver/Sequences.h"

#include <QAbstractButton>

namespace hanoi {

void RunSolve(SolveRunControls &controls, bool fourRods)
{
    if (!Idle) {
        Idle = true;
        controls.Button2->setText(SolveButtonCaption(false));
        return;
    }

    // Each solve has its own context: a solve started while an older one
    // unwinds must not disturb the older one's clocks.
    SolveContext context;
    context.Window = controls.view;
    context.Animated = controls.CB1->isChecked();
    context.DelayFactor = controls.UpDown2->Position();
    context.ColumnSpacing = controls.view.PB1->width() / (fourRods ? 5 : 4);
    context.BaseLine = controls.view.PB1->height() - BaseOffset;

    controls.reset();
    const int n = DiskCount;
    controls.paint();
    controls.view.lb2->clear();
    Idle = false;
    controls.Button2->setText(SolveButtonCaption(true));
    context.StartTick = platform::GetTickCount();
    context.ListMoves = controls.c12->isChecked();
    MoveCount = 0;
    if (!fourRods && n > kMaxListedDisks && context.ListMoves) {
        context.ListMoves = false;
        controls.view.lb2->addLine(std::string_view("too many moves"));
    }

    platform::ResetMessageThrottle();
    if (fourRods)
        SolveFourRods(context, n);
    else
        SolveThreeRods(context, n);

    RefreshCounters(context);
    controls.paint();
    Idle = true;
    controls.Button2->setText(SolveButtonCaption(false));
}

} // namespace hanoi
