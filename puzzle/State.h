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
// The height of a disk's level when the tower fits the board at full size.
constexpr int kFullDiskHeight = 18;

// Rods[r][0] is the number of disks on rod r (1..4); Rods[r][1..count] are
// the disk numbers from the bottom up. Disk 1 is the largest. Row 0 is unused
// so that rod r is Rods[r].
// Written by the reset (NewGame), the player's moves (ClickRod) and the
// solver's moves (ApplyMove).
extern std::int32_t Rods[kMaxRods + 1][kSlots];

// The disks of the current game. Written by the reset.
extern std::int32_t DiskCount;
// Every move and attempt since the last reset or solve start. 64 bits wide:
// a three-rod solve of 36 disks makes 68,719,476,735 moves. Written by the
// reset and the solve run (0), the player's attempts and the solver's moves.
extern std::int64_t MoveCount;
// The minimum number of moves of the current game. Written by the reset.
extern double MinMoves;
// The rods of the player's last first and second clicks. Written by the
// player's clicks (ClickRod).
extern std::int32_t SourceRod;
extern std::int32_t TargetRod;
// Whether the next click is a second one: a disk is picked. Written by the
// player's clicks (ClickRod), by the pick being dropped (DropPick, the
// Escape key) and, at start-up, by the window.
extern bool SourceSelected;
// True while no solve runs; setting it asks a running solve to stop.
// Written by the solve run, by the solves' life cycle when a handler of the
// window stops a solve (SolveLifecycle), and at start-up by the window.
extern bool Idle;
// How much narrower each disk is than the one below it, and the step of
// the disks' colours. Written by the reset.
extern std::int32_t WidthStep;
extern std::int32_t ColorStep;
// The height of one level of disks in pixels. Written by the board
// renderer (FitDiskHeight) before every render.
extern std::int32_t DiskHeight;
// The base line's distance above the bottom of the board.
constexpr std::int32_t BaseOffset = 120;

// Puts every variable above back to its value when the program starts: no
// game, no pick, no solve.
void ResetState();

// The letter of rod r: 'A' to 'D'.
constexpr char RodLetter(int r) { return static_cast<char>(64 + r); }

constexpr int RodsInPlay(bool fourRods) { return fourRods ? 4 : 3; }

// The number of the top disk of rod r, or 0 when the rod is empty.
inline std::int32_t TopDisk(int r) { return Rods[r][0] > 0 ? Rods[r][Rods[r][0]] : 0; }

} // namespace hanoi
