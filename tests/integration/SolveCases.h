// The three-rod solution as the tests know it, built here by the textbook
// recursion and not by the solver: the moves of a tower of n disks from A
// to C, and the numbered lines the move list shows for them.
#pragma once

#include "IntegrationSupport.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace hanoi::itest {

// The moves (from rod, to rod; 1 is A) that carry n disks from `from` to
// `to` over `via`, appended to `moves`: n - 1 disks aside, the largest
// across, n - 1 disks on top of it.
inline void AppendThreeRodSolution(int n, int from, int to, int via, std::vector<std::pair<int, int>> &moves)
{
    if (n == 0)
        return;
    AppendThreeRodSolution(n - 1, from, via, to, moves);
    moves.emplace_back(from, to);
    AppendThreeRodSolution(n - 1, via, to, from, moves);
}

// The 2^n - 1 moves of a tower of n disks from A to C.
inline std::vector<std::pair<int, int>> ThreeRodSolution(int n)
{
    std::vector<std::pair<int, int>> moves;
    moves.reserve((std::size_t{1} << n) - 1);
    AppendThreeRodSolution(n, 1, 3, 2, moves);
    return moves;
}

// The same moves as the list shows them: "1\tA to B", "2\tA to C", ...
inline std::vector<QString> ThreeRodSolutionLines(int n)
{
    std::vector<QString> lines;
    for (const auto &[from, to] : ThreeRodSolution(n))
        lines.push_back(MoveText(static_cast<std::int64_t>(lines.size()) + 1, static_cast<char>('A' + from - 1),
                                 static_cast<char>('A' + to - 1)));
    return lines;
}

} // namespace hanoi::itest
