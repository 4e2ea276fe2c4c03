// The settings and clocks of one running solve, and the controls it may
// touch. Filled by the solve run, read by every solver routine.
#pragma once

#include <cstdint>

class QLabel;

namespace platform {
class ListBox;
class PaintBox;
} // namespace platform

namespace hanoi {

// The only controls the solver draws on or writes to.
struct SolveView {
    platform::PaintBox *PB1 = nullptr;
    platform::ListBox *lb2 = nullptr;
    QLabel *p2L5 = nullptr; // moves
    QLabel *L4 = nullptr;   // elapsed time
    QLabel *L9 = nullptr;   // part of the minimum, in percent
};

struct SolveContext {
    SolveView Window;
    bool Animated = false;
    std::int32_t DelayFactor = 0;
    std::int32_t ColumnSpacing = 0;
    std::int32_t BaseLine = 0;
    std::uint32_t StartTick = 0;
    std::uint32_t EndTick = 0;
    bool ListMoves = false;
};

// Writes the move count, the elapsed seconds and the percentage of the
// minimum, and takes EndTick.
void RefreshCounters(SolveContext &context);

} // namespace hanoi
