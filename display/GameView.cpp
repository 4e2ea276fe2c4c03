#include "display/GameView.h"

#include "display/Counters.h"
#include "drawing/BoardRenderer.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "puzzle/Reset.h"

#include <QAbstractButton>

namespace hanoi {

bool FourRods(const GameView &view)
{
    return view.R2->isChecked();
}

void ResetGame(const GameView &view, bool fourRods, int disks)
{
    NewGame(fourRods, disks);
    view.lb2->clear();
    platform::SetCaption(view.L7, MinMovesText(MinMoves));
    ShowBoard(*view.PB1, fourRods);
}

void ShowMoveCount(const GameView &view)
{
    platform::SetCaption(view.p2L5, MoveCountText());
    platform::SetCaption(view.L9, PercentOfMinimumText());
}

void ShowElapsedTime(const GameView &view, std::int32_t elapsedMs)
{
    platform::SetCaption(view.L4, ElapsedTimeText(elapsedMs));
}

} // namespace hanoi
