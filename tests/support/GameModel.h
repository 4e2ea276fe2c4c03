// The tests' own model of the game's rules: the rods, the player's pick, the
// moves and illegal attempts counted, the lines of the move list. It is
// written from the rules alone and calls none of the game's move logic, so
// that a fault there cannot slip into what the tests expect.
#pragma once

#include "puzzle/State.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hanoi::test {

// The rods of a board, each bottom disk first (disk 1 is the largest);
// element r is rod r, element 0 unused.
using BoardRods = std::array<std::vector<int>, kMaxRods + 1>;

// A move line of the list: "<number>\t<from> to <to>".
QString MoveText(std::int64_t number, char from, char to);
// The list's line for an illegal attempt: "Fehler: <from> to <to>".
QString IllegalAttemptText(char from, char to);
// The move list as it is saved to a file: every line ended by CR LF.
QByteArray SavedList(const std::vector<QString> &lines);

// The three-rod solution as the tests know it, built by the textbook
// recursion and not by the solver: the 2^n - 1 moves (from rod, to rod;
// 1 is A) that carry a tower of n disks from A to C.
std::vector<std::pair<int, int>> ThreeRodSolution(int n);
// The same moves as the list shows them: "1\tA to B", "2\tA to C", ...
std::vector<QString> ThreeRodSolutionLines(int n);

class GameModel {
public:
    // A fresh game of `disks` disks on `rods` rods (3 or 4): rod A holds
    // them all, nothing is picked, no move made.
    GameModel(int rods, int disks);
    // A fresh three-rod game.
    static GameModel Start(int disks) { return GameModel(3, disks); }
    // A three-rod game whose whole tower stands on rod `rod`.
    static GameModel TowerOn(int rod, int disks);

    // Makes the move from rod `from` to rod `to` if it is legal, as a move
    // of the counter and a line of the list; returns a description of the
    // fault otherwise (rod out of play, the same rod, empty source, larger
    // disk onto a smaller one) and leaves the game as it was. Drops a pick.
    std::string move(int from, int to);
    // Whether move(from, to) would be made.
    bool canMove(int from, int to) const { return fault(from, to).empty(); }
    // The game after the legal move from `from` to `to` (a test fails if it
    // is not legal), with no pick.
    GameModel moved(int from, int to) const;
    // The game with rod `rod` marked as the source, or with no pick for 0.
    GameModel pickedRod(int rod) const;

    // The player's click on rod `rod`: the first picks a rod that holds
    // disks (an empty one picks nothing); the second is an attempt from the
    // picked rod, a move where it is legal and otherwise an illegal attempt
    // that is counted and listed too. Either way the pick is dropped.
    void click(int rod);

    int rods() const { return rods_; }
    bool fourRods() const { return rods_ == 4; }
    int disks() const { return disks_; }
    const BoardRods &board() const { return board_; }
    // Rod r's disks, bottom first.
    const std::vector<int> &rod(int r) const { return board_[static_cast<std::size_t>(r)]; }
    // The rod marked as the source, or 0.
    int picked() const { return picked_; }
    // Moves and illegal attempts, as the move counter counts them.
    std::int64_t attempts() const { return attempts_; }
    // The move list, a line per move and per illegal attempt.
    const std::vector<QString> &listLines() const { return lines_; }
    // The move list as it is saved to a file (SavedList).
    QByteArray savedList() const;

private:
    std::string fault(int from, int to) const;

    int rods_;
    int disks_;
    BoardRods board_;
    int picked_ = 0;
    std::int64_t attempts_ = 0;
    std::vector<QString> lines_;
};

} // namespace hanoi::test
