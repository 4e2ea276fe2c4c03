// The life of the solves started from the window. A solve runs inside the
// click that started it and lets events in as it goes, so a click handled
// while a stopped solve unwinds starts a new one nested inside it. This
// counts them, holds back a start past the deepest nesting until the stack
// has unwound, holds back a close until then too, and tells screen readers
// of the board now and then while solves run.
#pragma once

#include "solver/SolveRun.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace hanoi {

class SolveLifecycle : public QObject {
    Q_OBJECT
public:
    // A solve run to the end: it tells `report` when it has begun and when
    // it has ended, as RunSolve does.
    using Run = std::function<void(const SolveReport &report)>;

    // Each nested solve takes a few kilobytes of stack (several times that
    // under the sanitizers). Past this depth a start waits until the solves
    // below it have unwound.
    static constexpr int kMaxNestedSolves = 16;
    // While a solve runs, screen readers learn of the board at most this
    // often.
    static constexpr int kBoardReportMs = 250;

    // `boardReportMs` is the period of the board's reports while solves
    // run; the window keeps kBoardReportMs.
    explicit SolveLifecycle(QObject *parent = nullptr, int boardReportMs = kBoardReportMs);

    // A solve is on the stack (running, or stopped and unwinding), or waits
    // to start.
    bool active() const { return running_ > 0 || waiting_; }
    // A solve runs or waits to start: the button offers "Stop".
    bool busy() const;
    // How many solves are on the stack.
    int nested() const { return running_; }

    // "Solution" or "Stop": asks a running solve to stop, or drops the one
    // that waits to start; otherwise starts `run`, at once or, with the
    // stack full, once it has unwound. Nothing starts once a close waits.
    void startOrStop(const Run &run);
    // The stop request of "Reset", the rod-count buttons and the up-downs:
    // a running solve is asked to stop, a waiting one dropped. True if
    // there was either.
    bool stop();
    // A request to close: true when no solve is on the stack and the window
    // may close now. Otherwise the solves are asked to stop, and closeDue
    // follows once they have unwound.
    bool requestClose();

signals:
    // Whether the button should offer "Stop" (a solve runs or waits).
    void runningChanged(bool running);
    // A solve has set up its board and is about to make its moves.
    void solveBegun();
    // The board changed in a way screen readers should learn of.
    void boardReportDue();
    // The close that waited for the solves may happen now.
    void closeDue();
    // The stack has unwound: the waiting solve may start now.
    void waitingStartDue();

private:
    bool dropWaiting();

    int running_ = 0;
    bool waiting_ = false;
    bool closePending_ = false;
    QTimer boardWatch_; // reports the board while solves run
    bool reportHeld_ = false; // a report due during a wait waits for its end
};

} // namespace hanoi
