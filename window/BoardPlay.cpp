#include "window/BoardPlay.h"

#include "display/BoardAnnouncer.h"
#include "display/Layout.h"
#include "display/SpokenTexts.h"
#include "drawing/BoardRenderer.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "puzzle/ManualMove.h"
#include "puzzle/State.h"

namespace hanoi {

BoardPlay::BoardPlay(const GameView &view, BoardAnnouncer &announcer, const QString &help, QObject *parent)
    : QObject(parent)
    , view_(view)
    , announcer_(announcer)
    , help_(help)
{
    setObjectName(QStringLiteral("boardPlay"));
    // The board takes the focus from a click or a rod key, never from Tab.
    // It sits in the focus chain after the last control Tab visits, so Tab
    // leaves it for the first one and Shift+Tab for the last.
    view_.PB1->setFocusPolicy(Qt::ClickFocus);
    QWidget::setTabOrder(LayoutControl<QWidget>(*view_.PB1->window(), kTabOrder.back()), view_.PB1);
}

void BoardPlay::clickAt(int x)
{
    const bool fourRods = FourRods(view_);
    clickRod(HitRod(fourRods, view_.PB1->width(), x), fourRods);
}

void BoardPlay::rodKey(int rod)
{
    const bool fourRods = FourRods(view_);
    if (rod <= RodsInPlay(fourRods))
        clickRod(rod, fourRods);
}

void BoardPlay::clickRod(int rod, bool fourRods)
{
    const ClickOutcome outcome = ClickRod(fourRods, rod);
    if (outcome.kind == ClickOutcome::Kind::Ignored)
        return;
    view_.PB1->setFocus(Qt::OtherFocusReason);
    if (outcome.attempt()) {
        view_.lb2->addLine(outcome.line);
        ShowMoveCount(view_);
    }
    // A move that builds the tower on the last rod wins, unless a solve has
    // played this game.
    const bool won = outcome.kind == ClickOutcome::Kind::Legal && !solvedSinceReset_ && TowerOnLastRod(fourRods);
    ShowBoard(*view_.PB1, fourRods);
    publishReport(fourRods);
    announcer_.tell(ClickNews(outcome, fourRods, won ? MoveCount : 0));
}

void BoardPlay::dropPick()
{
    const bool fourRods = FourRods(view_);
    const int picked = PickedRod(fourRods);
    if (!DropPick())
        return;
    ShowBoard(*view_.PB1, fourRods);
    publishReport(fourRods);
    if (picked != 0)
        announcer_.tell(DropNews(picked));
}

void BoardPlay::gameReset(bool fourRods)
{
    solvedSinceReset_ = false;
    // A solve still unwinding belongs to the game before.
    solving_ = false;
    publishReport(fourRods);
    // The first game is there when the window opens: nothing to tell.
    if (gameSetUp_)
        announcer_.tell(NewGameNews(fourRods));
    gameSetUp_ = true;
}

void BoardPlay::solveBegun()
{
    solvedSinceReset_ = true;
    solving_ = true;
    announcer_.tell(SolveStartNews(FourRods(view_)));
}

void BoardPlay::solveRunning(bool running)
{
    if (running || !solving_)
        return;
    solving_ = false;
    announcer_.tell(SolveEndNews(FourRods(view_)));
}

void BoardPlay::announce()
{
    publishReport(FourRods(view_));
}

void BoardPlay::publishReport(bool fourRods)
{
    announcer_.publish(ReportBoard(fourRods, help_));
}

} // namespace hanoi
