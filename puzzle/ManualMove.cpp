#include "puzzle/ManualMove.h"

#include "puzzle/BoardLayout.h"
#include "puzzle/State.h"

#include <charconv>

namespace hanoi {

std::string MoveLine(std::int64_t number, int from, int to)
{
    char buffer[40];
    char *end = std::to_chars(buffer, buffer + 24, number).ptr;
    *end++ = '\t';
    *end++ = RodLetter(from);
    *end++ = ' ';
    *end++ = 't';
    *end++ = 'o';
    *end++ = ' ';
    *end++ = RodLetter(to);
    return std::string(buffer, end);
}

std::string ErrorLine(int from, int to)
{
    std::string line = "Fehler: ";
    line += RodLetter(from);
    line += " to ";
    line += RodLetter(to);
    return line;
}

int HitRod(bool fourRods, int paintBoxWidth, int x)
{
    int hit = 0;
    for (int i = 1; i <= RodsInPlay(fourRods); ++i) {
        const ColumnRange columns = RodHitColumns(fourRods, paintBoxWidth, i);
        if (columns.first <= x && x <= columns.last)
            hit = i;
    }
    return hit;
}

ClickOutcome ClickRod(bool fourRods, int rod)
{
    using Kind = ClickOutcome::Kind;
    // While a solve runs the board, the count and the list belong to it.
    if (!Idle)
        return {Kind::Ignored, {}};

    const int rods = RodsInPlay(fourRods);
    auto inPlay = [rods](int r) { return r >= 1 && r <= rods; };

    if (!SourceSelected) {
        if (rod != 0)
            SourceRod = rod;
        SourceSelected = inPlay(SourceRod) && Rods[SourceRod][0] > 0;
        return {Kind::Pick, {}};
    }

    if (rod != 0)
        TargetRod = rod;
    // A target that names no rod in play makes no attempt; the pick stays.
    if (!inPlay(TargetRod))
        return {Kind::Pick, {}};

    const int s = SourceRod;
    const int t = TargetRod;
    ClickOutcome outcome;
    // A pick left over from a four-rod game, or a picked rod that has lost
    // its disks since, has nothing to move: the attempt is illegal.
    const int d = inPlay(s) ? TopDisk(s) : 0;
    if (d != 0 && (Rods[t][0] == 0 || TopDisk(t) < d)) {
        const int sourceCount = Rods[s][0];
        Rods[s][sourceCount] = 0;
        Rods[s][0] = sourceCount - 1;
        Rods[t][Rods[t][0] + 1] = d;
        ++Rods[t][0];
        outcome.kind = Kind::Legal;
        outcome.line = MoveLine(MoveCount + 1, s, t);
    } else {
        outcome.kind = Kind::Illegal;
        outcome.line = ErrorLine(s, t);
    }
    ++MoveCount;
    SourceSelected = false;
    return outcome;
}

int PickedRod(bool fourRods)
{
    return SourceSelected && SourceRod >= 1 && SourceRod <= RodsInPlay(fourRods) ? SourceRod : 0;
}

bool DropPick()
{
    const bool picked = SourceSelected;
    SourceSelected = false;
    return picked;
}

bool TowerOnLastRod(bool fourRods)
{
    return DiskCount > 0 && Rods[RodsInPlay(fourRods)][0] == DiskCount;
}

} // namespace hanoi
