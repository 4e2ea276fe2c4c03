// The move sequences of the automatic solution: the classic recursion for
// three rods, and for four rods a split of the tower into an upper part
// moved with four rods and a lower part moved with three.
#pragma once

#include "solver/SolveContext.h"

namespace hanoi {

// Three rods: the top n disks of `from` onto `to` over `via`.
void MoveTower(SolveContext &context, int from, int to, int via, int n);
// The same recursion on the four-rod board, using only the three rods given.
void MoveTower4(SolveContext &context, int from, int to, int via, int n);
// Four rods, towers of 3 to 5 disks.
void MovePairs4(SolveContext &context, int from, int to, int via1, int via2, int n);
// Four rods, any tower size.
void MoveSplit4(SolveContext &context, int from, int to, int via1, int via2, int n);
// The size of the upper part of a four-rod tower of n disks.
int SplitSize(int n);

// The whole tower of n disks from A to C (three rods) or A to D (four rods).
void SolveThreeRods(SolveContext &context, int n);
void SolveFourRods(SolveContext &context, int n);

} // namespace hanoi
