#include "window/BoardPlay.h"

#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "puzzle/ManualMove.h"
#include "puzzle/State.h"
#include "solver/GameView.h"
#include "window/BoardAccessibility.h"

namespace hanoi {

BoardPlay::BoardPlay(const SolveView &view, BoardAnnouncer &announcer, const QString &help, QObject *parent)
    : QObject(parent)
    , view_(view)
    , announcer_(announcer)
    , help_(help)
{
    setObjectName(QStringLiteral("boardPlay"));
}

void BoardPlay::clickAt(int x)
{
    clickRod(HitRod(fourRods(), view_.PB1->width(), x));
}

void BoardPlay::rodKey(int rod)
{
    if (rod <= RodsInPlay(fourRods()))
        clickRod(rod);
}

void BoardPlay::clickRod(int rod)
{
    const ClickOutcome outcome = ClickRod(fourRods(), rod);
    if (outcome.kind == ClickOutcome::Kind::Ignored)
        return;
    if (outcome.attempt()) {
        view_.lb2->addLine(outcome.line);
        ShowMoveCount(view_);
    }
    if (outcome.kind == ClickOutcome::Kind::Legal)
        wonInMoves_ = !solvedSinceReset_ && TowerOnLastRod(fourRods()) ? MoveCount : 0;
    ShowGameBoard(view_);
    announce();
}

void BoardPlay::dropPick()
{
    if (!DropPick())
        return;
    ShowGameBoard(view_);
    announce();
}

void BoardPlay::gameReset()
{
    solvedSinceReset_ = false;
    wonInMoves_ = 0;
    announce();
}

void BoardPlay::solveBegun()
{
    solvedSinceReset_ = true;
    wonInMoves_ = 0;
}

void BoardPlay::announce()
{
    announcer_.publish(ReportBoard(fourRods(), help_, wonInMoves_));
}

} // namespace hanoi
