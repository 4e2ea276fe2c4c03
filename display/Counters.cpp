#include "display/Counters.h"

#include "platform/NumberFormat.h"
#include "puzzle/State.h"

namespace hanoi {

QString MoveCountText()
{
    return platform::IntText(MoveCount);
}

QString PercentOfMinimumText()
{
    return platform::FormatGeneral(static_cast<double>(MoveCount) * 100.0 / MinMoves, 4, 2);
}

QString MinMovesText(double minMoves)
{
    if (minMoves > 1e9)
        return platform::FormatGeneral(minMoves / 1e9, 2, 0) + QStringLiteral(" Md.");
    return platform::FormatGeneral(minMoves, 15, 0);
}

QString ElapsedTimeText(std::int32_t elapsedMs)
{
    return platform::FloatText(elapsedMs / 1000.0) + QStringLiteral(" s");
}

} // namespace hanoi
