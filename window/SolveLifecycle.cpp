#include "window/SolveLifecycle.h"

#include "platform/Messages.h"
#include "puzzle/State.h"

namespace hanoi {

SolveLifecycle::SolveLifecycle(QObject *parent, int boardReportMs)
    : QObject(parent)
{
    setObjectName(QStringLiteral("solveLifecycle"));
    boardWatch_.setInterval(boardReportMs);
    // A report that comes due during a wait (a move's pause or flight)
    // waits for its end: the board is told between moves, never in the
    // middle of one. Those that come due meanwhile make that one report.
    connect(&boardWatch_, &QTimer::timeout, this, [this] {
        if (reportHeld_)
            return;
        reportHeld_ = true;
        platform::RunWhenNotWaiting(this, [this] {
            reportHeld_ = false;
            if (running_ > 0)
                emit boardReportDue();
        });
    });
}

bool SolveLifecycle::busy() const
{
    return !Idle || waiting_;
}

void SolveLifecycle::startOrStop(const Run &run)
{
    if (!Idle) {
        // The stop request; the running solve unwinds.
        Idle = true;
        emit runningChanged(false);
        return;
    }
    if (dropWaiting() || closePending_)
        return;
    if (running_ >= kMaxNestedSolves) {
        // The stack holds no further solve: this one starts as soon as the
        // solves below have unwound, and until then reads as running.
        waiting_ = true;
        emit runningChanged(true);
        return;
    }

    ++running_;
    run([this](bool running) {
        emit runningChanged(running || waiting_);
        if (running) {
            emit solveBegun();
            boardWatch_.start();
        }
        emit boardReportDue();
    });
    --running_;
    if (running_ > 0)
        return;
    boardWatch_.stop();
    // What waited for the stack to unwind happens once this click's
    // handling has returned, and not in the middle of a move of a solve
    // started meanwhile.
    if (closePending_)
        QTimer::singleShot(0, this, [this] { platform::RunWhenNotWaiting(this, [this] { emit closeDue(); }); });
    else if (waiting_)
        QTimer::singleShot(0, this, [this] {
            platform::RunWhenNotWaiting(this, [this] {
                if (waiting_ && running_ == 0) {
                    waiting_ = false;
                    emit waitingStartDue();
                }
            });
        });
}

bool SolveLifecycle::stop()
{
    const bool stopped = busy();
    Idle = true;
    dropWaiting();
    return stopped;
}

bool SolveLifecycle::requestClose()
{
    dropWaiting();
    if (Idle && running_ == 0)
        return true;
    // A solve is on the stack below this request: it is asked to stop, and
    // the close waits until it has unwound.
    Idle = true;
    closePending_ = true;
    return false;
}

bool SolveLifecycle::dropWaiting()
{
    if (!waiting_)
        return false;
    waiting_ = false;
    emit runningChanged(false);
    return true;
}

} // namespace hanoi
