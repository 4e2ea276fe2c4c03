// The solve run behind the "Solution" button: with no solve running it
// starts one from the starting position and returns when it has ended;
// with one running it asks it to stop.
#pragma once

#include "solver/SolveContext.h"

#include <QString>

#include <functional>

class QAbstractButton;

namespace platform {
class UpDown;
}

namespace hanoi {

// What the solve run reads and writes besides the solver's own controls.
struct SolveRunControls {
    SolveView view;
    QAbstractButton *Button2 = nullptr;   // "Solution" / "Stop"
    QAbstractButton *CB1 = nullptr;       // animated moves
    QAbstractButton *c12 = nullptr;       // show list of moves
    platform::UpDown *UpDown2 = nullptr;  // delay factor
    std::function<void()> reset;          // the reset of the window
    std::function<void()> paint;          // render the board and show it
};

// The caption of the button that starts a solve and, while one runs, stops it.
inline QString SolveButtonCaption(bool running)
{
    return running ? QStringLiteral("Stop") : QStringLiteral("Solution");
}

// Three-rod solves list at most this many disks' worth of moves.
constexpr int kMaxListedDisks = 18;

void RunSolve(SolveRunControls &controls, bool fourRods);

} // namespace hanoi
