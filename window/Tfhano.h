// The main window: a side panel with the settings, counters, buttons and
// the list of moves, and the board. Every control carries its field's name
// as its object name, so that automation and accessibility tools find it,
// and an accessible name that tells a screen reader's user what it is.
// The board also answers keys: a rod's letter or number acts as a click on
// the rod, Escape stops a solve or drops the pick, Ctrl+Q closes the window.
#pragma once

#include "solver/SolveContext.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace platform {
class ListBox;
class PaintBox;
class UpDown;
} // namespace platform

namespace hanoi {

class BoardAnnouncer;

class Tfhano : public QWidget {
    Q_OBJECT
public:
    explicit Tfhano(QWidget *parent = nullptr);
    ~Tfhano() override;

    static constexpr int kClientWidth = 1008;
    static constexpr int kClientHeight = 684;
    // A solve started while older ones unwind runs nested inside them, each
    // level a few kilobytes of stack (several times that under the
    // sanitizers). Past this depth a start waits until the solves below it
    // have unwound.
    static constexpr int kMaxNestedSolves = 16;
    // While a solve runs, screen readers learn of the board at most this
    // often; otherwise after every change.
    static constexpr int kBoardReportMs = 250;

    // Controls, in the order of the window's design.
    platform::PaintBox *PB1;
    QWidget *p1;
    QWidget *Panel1;
    QWidget *Panel2;
    QLabel *p2L5;
    QLabel *L1;
    QWidget *Panel3;
    QWidget *Panel4;
    platform::ListBox *lb2;
    QLabel *L3;
    QCheckBox *c12;
    QLabel *L4;
    QLabel *L5;
    QLabel *L6;
    QLabel *L2;
    QLabel *L7;
    QLabel *Anteil;
    QLabel *L9;
    QLabel *L8;
    QLabel *L10;
    QLabel *L11;
    QCheckBox *CB1;
    QRadioButton *R1;
    QRadioButton *R2;
    QLabel *L12;
    QPushButton *Button1;
    QPushButton *Button2;
    platform::UpDown *UpDown1;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    platform::UpDown *UpDown2;

    // Handlers.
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

    // True while a solve is on the stack (running, or stopped and
    // unwinding) or waiting for older ones to unwind before it starts.
    bool solveActive() const { return runningSolves_ > 0 || deferredSolve_; }
    // How many solves are on the stack.
    int nestedSolves() const { return runningSolves_; }
    // The controls the game is shown on, as the solver gets them.
    const SolveView &gameView() const { return view_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    // Accessible names where a control's own text does not say what it is.
    void nameControls();
    void wireEvents();
    void wireKeys();
    // A rod's key: a click at the centre of the rod's column, if the rod is
    // in play.
    void rodKey(int rod);
    // Escape: "Stop" while the button offers it, else the pick dropped.
    void escapeKey();
    // A game set up by the reset, to be played by hand.
    void gameReset();
    // Tells screen readers how the board stands, if that changed.
    void announceBoard();
    bool fourRods() const;
    bool closing() const;
    // The start or stop behind D2Click and d2click4.
    void solveOrStop();
    // Drops a solve that waits to start; false if there was none.
    bool cancelDeferredSolve();

    SolveView view_;
    bool activated_ = false;
    int runningSolves_ = 0;
    bool closePending_ = false;
    bool deferredSolve_ = false;

    BoardAnnouncer *boardAnnouncer_ = nullptr;
    QTimer *boardWatch_ = nullptr; // reports the board while a solve runs
    QString boardHelp_;            // the instructions and the keys
    bool solvedSinceReset_ = false;
    // The moves in which the player built the tower on the last rod by hand,
    // or 0 while the tower is not there.
    std::int64_t wonInMoves_ = 0;
};

} // namespace hanoi
