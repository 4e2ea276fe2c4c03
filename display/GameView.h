// The game as the player sees it: the controls it is shown on, a new game
// set up on them, the board's picture and the move counters. The player's
// own play and the solves both show the game through these.
#pragma once

#include <cstdint>

class QAbstractButton;
class QLabel;

namespace platform {
class ListBox;
class PaintBox;
} // namespace platform

namespace hanoi {

// The controls that show the game, and the button that tells how many rods
// are in play: the only ones the game's play and its solves read, draw on
// or write to.
struct GameView {
    platform::PaintBox *PB1 = nullptr;
    QAbstractButton *R2 = nullptr; // "4 ": checked while four rods are in play
    platform::ListBox *lb2 = nullptr;
    QLabel *L7 = nullptr;   // minimum number of moves
    QLabel *p2L5 = nullptr; // moves
    QLabel *L4 = nullptr;   // elapsed time
    QLabel *L9 = nullptr;   // part of the minimum, in percent
};

// Whether four rods are in play, as the rod-count buttons say now. Each
// event asks once, as it begins, and hands the answer to what it calls:
// nothing can change the buttons while one event is handled, except the
// events a solve lets in while it runs.
bool FourRods(const GameView &view);

// Sets up a new game of `disks` disks on `fourRods` rods (NewGame), shows
// its minimum number of moves, empties the list of moves and paints the
// board.
void ResetGame(const GameView &view, bool fourRods, int disks);

// Writes the move count and its share of the minimum.
void ShowMoveCount(const GameView &view);

// Writes the time a solve has taken.
void ShowElapsedTime(const GameView &view, std::int32_t elapsedMs);

} // namespace hanoi
