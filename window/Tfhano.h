// The main window: a side panel with the settings, counters, buttons and
// the list of moves, and the board. It is a thin shell: it builds itself
// from the layout table and hands each event to the room that does the
// work (the board's play, the solves' life cycle, the move list's file,
// the keys, the placement on the screen).
#pragma once

#include "display/GameView.h"
#include "window/SolveLifecycle.h"

#include <QSize>
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace platform {
class ListBox;
class PaintBox;
class UpDown;
} // namespace platform

namespace hanoi {

class BoardPlay;

class Tfhano : public QWidget {
    Q_OBJECT
public:
    explicit Tfhano(QWidget *parent = nullptr);
    ~Tfhano() override;

    // The size of the client area, which never changes.
    static QSize clientSize();
    // True while a solve is on the stack (running, or stopped and
    // unwinding) or waiting for older ones to unwind before it starts.
    bool solveActive() const;
    // The controls the game is shown on, as the solver gets them.
    const GameView &gameView() const { return view_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    // The window's events and the controls' events.
    void FormCreate();   // the constructor, once: the game's state as before any game
    void D1Click();      // "Reset"; also the first game, a rod-count change and an up-down's step
    void PB1Paint();     // the board asks to be painted
    // A mouse button pressed on the board, at (x, y) of its pixels.
    void PB1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormActivate(); // the constructor, once: the images and the first game
    bool FormClose();    // a request to close the window (closeEvent); false while it must wait
    // "Solution"/"Stop", Escape while a solve is busy, a waiting solve's start.
    void D2Click();
    void d2click4();     // D2Click with four rods in play: the four-rod solve
    void R1Click();      // either rod-count button (R1, R2) becoming checked
    void UpDown1Click(); // a step of either up-down (UpDown1, UpDown2)
    void lb2Click();     // a click on the list of moves: the list saved to its file

private:
    void wireEvents();
    // Escape: "Stop" while the button offers it, else the pick dropped.
    void escapeKey();
    // A solve from the starting position with the options the controls
    // show when it starts, for the solves' life cycle to run.
    SolveLifecycle::Run solveRun();

    // The controls the handlers use (the layout table describes them all).
    platform::PaintBox *PB1;   // the board
    platform::ListBox *lb2;    // the list of moves
    QCheckBox *c12;            // "Show list of moves": the solver lists its moves
    QCheckBox *CB1;            // "Animated moves": the solver's moves fly
    QPushButton *Button2;      // "Solution", or "Stop" while a solve runs
    platform::UpDown *UpDown1; // the number of disks
    platform::UpDown *UpDown2; // the delay factor

    GameView view_;                    // the controls the game is shown on
    BoardPlay *play_ = nullptr;        // clicks and keys on the board
    SolveLifecycle *solves_ = nullptr; // the solves: start, stop, nesting, the close they hold back
    bool activated_ = false;           // the first activation has run
};

} // namespace hanoi
