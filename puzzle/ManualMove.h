// The player's two-click moves on the board, and the move-list lines.
#pragma once

#include <cstdint>
#include <string>

namespace hanoi {

// "<number>\t<from> to <to>", the line of a move.
std::string MoveLine(std::int64_t number, int from, int to);
// "Fehler: <from> to <to>", the line of an illegal attempt.
std::string ErrorLine(int from, int to);

// The rod whose zone contains x, or 0 for none: rod i is hit when x lies
// less than the half-width limit from its centre (the higher rod where two
// zones meet).
int HitRod(bool fourRods, int paintBoxWidth, int x);

struct ClickOutcome {
    enum class Kind {
        Ignored,  // a solve is running: nothing changes
        Pick,     // a first click, or a second click that hit no rod in play
        Legal,    // a disk moved; line is the numbered move line
        Illegal,  // an attempt that broke the rules; line is the "Fehler: " line
    };
    Kind kind = Kind::Ignored;
    std::string line;
    bool attempt() const { return kind == Kind::Legal || kind == Kind::Illegal; }
};

// One click of the player on rod `rod` (1 to 4), or on no rod (0): a first
// click picks, a second one moves or makes an illegal attempt. A click on
// no rod stands for the rod the last click of its kind chose. Updates Rods,
// MoveCount, SourceRod, TargetRod and SourceSelected; never reads or writes
// a rod outside play.
ClickOutcome ClickRod(bool fourRods, int rod);

// The rod picked by a first click, or 0 when the next click is a first one
// or the pick names a rod out of play.
int PickedRod(bool fourRods);

// Forgets the pick, so that the next click is a first one again; nothing is
// counted or listed. False when nothing was picked.
bool DropPick();

// Whether the whole tower of the game stands on the last rod in play: C
// with three rods, D with four.
bool TowerOnLastRod(bool fourRods);

} // namespace hanoi
