// The state of the game: the board, the size of the game and its counters,
// the player's two-click pick, the solve-running flag and the drawing
// quantities derived from the disk count. Plain globals, shared by the
// window, the solver and the renderers on the one user-interface thread.
#pragma once

#include <cstdint>

namespace hanoi {

constexpr int kMaxRods = 4;
constexpr int kSlots = 38;       // element 0 is the count, 1..37 the disks
constexpr int kMinDisks = 3;
constexpr int kMaxDisks = 36;

// Rods[r][0] is the number of disks on rod r (1..4); Rods[r][1..count] are
// the disk numbers from the bottom up. Disk 1 is the largest. Row 0 is unused
// so that rod r is Rods[r].
extern std::int32_t Rods[kMaxRods + 1][kSlots];

extern std::int32_t DiskCount;
// Every move and attempt since the last reset or solve start. 64 bits wide:
// a three-rod solve of 36 disks makes 68,719,476,735 moves.
extern std::int64_t MoveCount;
extern double MinMoves;
extern std::int32_t SourceRod;
extern std::int32_t TargetRod;
extern bool SourceSelected;
// True while no solve runs; setting it asks a running solve to stop.
extern bool Idle;
extern std::int32_t WidthStep;
extern std::int32_t ColorStep;
extern std::int32_t DiskHeight;
extern std::int32_t BaseOffset;

// The letter of rod r: 'A' to 'D'.
constexpr char RodLetter(int r) { return static_cast<char>(64 + r); }

inline int RodsInPlay(bool fourRods) { return fourRods ? 4 : 3; }

} // namespace hanoi
