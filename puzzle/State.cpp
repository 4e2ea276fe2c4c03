#include "puzzle/State.h"

namespace hanoi {

std::int32_t Rods[kMaxRods + 1][kSlots] = {};
std::int32_t DiskCount = 0;
std::int64_t MoveCount = 0;
double MinMoves = 0.0;
std::int32_t SourceRod = 0;
std::int32_t TargetRod = 0;
bool SourceSelected = false;
bool Idle = true;
std::int32_t WidthStep = 0;
std::int32_t ColorStep = 0;
std::int32_t DiskHeight = kFullDiskHeight;
std::int32_t BaseOffset = 120;

} // namespace hanoi
