#include "puzzle/Reset.h"

#include "puzzle/BoardLayout.h"
#include "puzzle/State.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace hanoi {

double MinimumMoves(bool fourRods, int n)
{
    if (!fourRods) {
        double m = 1.0;
        for (int i = 0; i < n; ++i)
            m *= 2.0;
        return m - 1.0;
    }
    // The increment doubles at every number that is one more than a
    // triangular number, so 2^k is added k + 1 times in a row.
    static constexpr int kDoublings[] = {4, 7, 11, 16, 22, 29, 37, 46, 56};
    double m = 5.0;
    double c = 2.0;
    for (int i = 4; i <= n; ++i) {
        if (std::find(std::begin(kDoublings), std::end(kDoublings), i) != std::end(kDoublings))
            c *= 2.0;
        m += c;
    }
    return m;
}

void NewGame(bool fourRods, int n)
{
    assert(n >= kMinDisks && n <= kMaxDisks);
    const int rods = RodsInPlay(fourRods);
    for (int r = 1; r <= rods; ++r)
        std::fill(std::begin(Rods[r]), std::end(Rods[r]), 0);
    DiskCount = n;
    ColorStep = ColorStepFor(DiskCount);
    WidthStep = WidthStepFor(fourRods, DiskCount);
    Rods[1][0] = DiskCount;
    MoveCount = 0;
    for (int k = 1; k <= DiskCount; ++k)
        Rods[1][k] = k;
    MinMoves = MinimumMoves(fourRods, DiskCount);
}

} // namespace hanoi
