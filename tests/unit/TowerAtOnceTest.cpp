// A tower moved as one leaves the board and the count as its moves one by
// one do: every size from 1 to 24 disks, between every two rods, on rods
// that hold larger disks beneath.
#include "puzzle/State.h"
#include "solver/MoveStep.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace hanoi {
namespace {

// The rods as they stand, slots up to each count only.
std::array<std::vector<int>, kMaxRods + 1> Snapshot()
{
    std::array<std::vector<int>, kMaxRods + 1> rods;
    for (int r = 1; r <= kMaxRods; ++r)
        rods[static_cast<std::size_t>(r)].assign(Rods[r] + 1, Rods[r] + 1 + Rods[r][0]);
    return rods;
}

// The recursion's moves one by one.
void MoveByMove(int from, int to, int via, int n)
{
    if (n == 0)
        return;
    MoveByMove(from, via, to, n - 1);
    ApplyMove(from, to);
    MoveByMove(via, to, from, n - 1);
}

// Disks 1 and 2 (the largest) under the tower on `from`, 3 under `to`, 4
// under `via`; the tower is the next n disks.
void SetUpBoard(int from, int to, int via, int n)
{
    ResetState();
    auto put = [](int rod, int disk) { Rods[rod][++Rods[rod][0]] = disk; };
    put(from, 1);
    put(from, 2);
    put(to, 3);
    put(via, 4);
    for (int d = 5; d < 5 + n; ++d)
        put(from, d);
    MoveCount = 17;
}

class TowerAtOnce : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { ResetState(); }
};

TEST_P(TowerAtOnce, EndsAsTheMovesOneByOneEnd)
{
    const int n = GetParam();
    const int rods[][3] = {{1, 3, 2}, {3, 1, 2}, {2, 3, 1}, {1, 2, 3}, {3, 2, 1}, {2, 1, 3}};
    for (const auto &r : rods) {
        SetUpBoard(r[0], r[1], r[2], n);
        MoveByMove(r[0], r[1], r[2], n);
        const auto expected = Snapshot();
        const std::int64_t expectedCount = MoveCount;

        SetUpBoard(r[0], r[1], r[2], n);
        MoveTowerAtOnce(r[0], r[1], n);
        EXPECT_EQ(Snapshot(), expected) << "from " << r[0] << " to " << r[1];
        EXPECT_EQ(MoveCount, expectedCount) << "from " << r[0] << " to " << r[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TowerAtOnce, ::testing::Range(1, 25));

} // namespace
} // namespace hanoi
