// The player's play on the board: every click and every rod key is one
// ClickRod step (a pick, a move or an illegal attempt) with its list line,
// counters and picture; whether the player has won by hand since the last
// reset; and what screen readers are told of the board, with the news of
// each step and of each solve. The board takes the focus when it is played
// (a click or a rod key), never from Tab, so that a screen reader follows
// the player there; Tab leaves it for the panel's controls. Each event
// asks the rod count once, as it begins, and every step of it plays on that
// count.
#pragma once

#include "display/GameView.h"

#include <QObject>
#include <QString>

namespace hanoi {

class BoardAnnouncer;

class BoardPlay : public QObject {
    Q_OBJECT
public:
    // Plays on the controls of `view`; tells screen readers through
    // `announcer`, with `help` as the board's instructions.
    BoardPlay(const GameView &view, BoardAnnouncer &announcer, const QString &help, QObject *parent);

    // A click on the board at column x: the rod whose zone holds x, or no
    // rod.
    void clickAt(int x);
    // A rod's key: a click on that rod, if the rod is in play.
    void rodKey(int rod);
    // One click on rod `rod`, or on none (0), with `fourRods` rods in play.
    void clickRod(int rod, bool fourRods);
    // Forgets the pick, if there is one, and shows it.
    void dropPick();

    // A new game was set up on `fourRods` rods.
    void gameReset(bool fourRods);
    // A solve has begun: a tower it builds is no win of the player's.
    void solveBegun();
    // Whether a solve runs, as the "Solution" button shows it; a solve that
    // has begun and runs no longer has ended or been stopped.
    void solveRunning(bool running);
    // Tells screen readers how the board stands, if that changed.
    void announce();

private:
    // The same, for `fourRods` rods in play.
    void publishReport(bool fourRods);

    GameView view_;
    BoardAnnouncer &announcer_;
    QString help_;
    bool solvedSinceReset_ = false; // a solve has played the game since its reset
    bool solving_ = false;     // a solve has begun and its end is yet to be told
    bool gameSetUp_ = false;   // the first game has been set up
};

} // namespace hanoi
