#include "puzzle/State.h"

#include <algorithm>
#include <iterator>

namespace hanoi {

// Defined without values: ResetState gives them theirs, before main runs.
std::int32_t Rods[kMaxRods + 1][kSlots];
std::int32_t DiskCount;
std::int64_t MoveCount;
double MinMoves;
std::int32_t SourceRod;
std::int32_t TargetRod;
bool SourceSelected;
bool Idle;
std::int32_t WidthStep;
std::int32_t ColorStep;
std::int32_t DiskHeight;

void ResetState()
{
    for (auto &rod : Rods)
        std::fill(std::begin(rod), std::end(rod), 0);
    DiskCount = 0;
    MoveCount = 0;
    MinMoves = 0.0;
    SourceRod = 0;
    TargetRod = 0;
    SourceSelected = false;
    Idle = true;
    WidthStep = 0;
    ColorStep = 0;
    DiskHeight = kFullDiskHeight;
}

namespace {
[[maybe_unused]] const bool kStateSet = (ResetState(), true);
} // namespace

} // namespace hanoi
