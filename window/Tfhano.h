// The main window: a side panel with the settings, counters, buttons and
// the list of moves, and the board. Every control carries its field's name
// as its object name, so that automation and accessibility tools find it.
#pragma once

#include "solver/SolveContext.h"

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
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void wireEvents();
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
    int framePollsLeft_ = -1; // not shown yet
};

} // namespace hanoi
