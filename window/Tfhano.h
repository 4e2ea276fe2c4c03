// The main window: a side panel with the settings, counters, buttons and
// the list of moves, and the board. It is a thin shell: it builds itself
// from the layout table and hands each event to the room that does the
// work (the board's play, the solves' life cycle, the move list's file,
// the keys, the placement on the screen).
#pragma once

#include "solver/SolveContext.h"
#include "window/SolveLifecycle.h"

#include <QSize>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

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
    void FormCreate();
    void D1Click();
    void PB1Paint();
    void PB1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormActivate();
    bool FormClose();
    void D2Click();
    void d2click4();
    void R1Click();
    void UpDown1Click();
    void lb2Click();

private:
    void wireEvents();
    // Escape: "Stop" while the button offers it, else the pick dropped.
    void escapeKey();
    // A solve from the starting position with the options the controls
    // show when it starts, for the solves' life cycle to run.
    SolveLifecycle::Run solveRun();

    // The controls, in the order of the layout's design.
    platform::PaintBox *PB1;         // the board
    QWidget *background_;            // p1: the white panel under everything
    QWidget *sidePanel_;             // Panel1: the grey panel on the left
    QWidget *settingsPanel_;         // Panel2: settings, counters and buttons
    QLabel *p2L5;                    // moves made so far
    QLabel *disksCaption_;           // L1: "Disks"
    QWidget *listPanel_;             // Panel3: holds the list of moves
    QWidget *listMargin_;            // Panel4: the blank margin left of the list
    platform::ListBox *lb2;          // the list of moves
    QLabel *listHeading_;            // L3: "List of moves"
    QCheckBox *c12;                  // "Show list of moves": the solver lists its moves
    QLabel *L4;                      // the time of the solve
    QLabel *movesCaption_;           // L5: "Moves"
    QLabel *timeCaption_;            // L6: "Time"
    QLabel *minimumCaption_;         // L2: "Min.Moves"
    QLabel *L7;                      // the minimum number of moves
    QLabel *percentCaption_;         // Anteil: "Part in %"
    QLabel *L9;                      // the moves made as a percentage of the minimum
    QLabel *settingsHeading_;        // L8: "Programm settings"
    QLabel *delayCaption_;           // L10: "Delay factor"
    QLabel *hint_;                   // L11: how to move a disk
    QCheckBox *CB1;                  // "Animated moves": the solver's moves fly
    QRadioButton *R1;                // "3 ": three rods
    QRadioButton *R2;                // "4 ": four rods
    QLabel *rodsCaption_;            // L12: "Rods"
    QPushButton *Button1;            // "Reset"
    QPushButton *Button2;            // "Solution", or "Stop" while a solve runs
    platform::UpDown *UpDown1;       // the number of disks
    QLineEdit *Edit1;                // the number of disks, shown and typed
    QLineEdit *Edit2;                // the delay factor, shown and typed
    platform::UpDown *UpDown2;       // the delay factor

    GameView view_;                 // the controls the game is shown on
    BoardPlay *play_ = nullptr;      // clicks and keys on the board
    SolveLifecycle *solves_ = nullptr;
    bool activated_ = false;         // the first activation has run
};

} // namespace hanoi
