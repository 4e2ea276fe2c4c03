// What a screen reader is told, as texts: the board's report (the rods in
// play with their disks, the pick, the board's description) and the news,
// one sentence for each step of the play and of a solve. Pure functions of
// their parameters and of the game's globals, which they only read; the
// announcer (display/BoardAnnouncer.h) publishes the reports and tells the
// news, the board's accessible object (display/BoardAccessible.h) shows them.
//
// Disks are told by size, 1 being the smallest; move counts in full, in the
// digit groups of the user's locale ("17,179,869,183" in English), never
// the counters' abbreviation of the minimum ("17 Md."), which a screen
// reader would spell out as a word.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace hanoi {

struct ClickOutcome;

// The board as told to a screen reader.
struct BoardReport {
    struct Rod {
        QString name;        // the letter and what the rod holds
        QString description; // every disk, from the bottom up
        bool operator==(const Rod &) const = default;
    };
    std::vector<Rod> rods; // the rods in play, from A
    int picked = 0;        // the rod picked by a first click, from 1; 0 for none
    QString description;   // of the whole board
    bool operator==(const BoardReport &) const = default;
};

// The board as it stands: the rods in play with their disks, the player's
// pick, and a description made of `instructions`. The description stays as
// it is through a game: a screen reader speaks the focused board's new
// description at once, so a win in it would be told twice, there and in
// the news of the move that won.
BoardReport ReportBoard(bool fourRods, const QString &instructions);

// The news of the player's click that ended in `outcome`, told once the
// click has been played: the rod picked with its disks; the move with its
// number and both rods' disks, and the won game with its moves when
// `wonInMoves` is not 0; the illegal attempt with its "Fehler: " line and
// its number. Empty for a click that a solve ignored.
QString ClickNews(const ClickOutcome &outcome, bool fourRods, std::int64_t wonInMoves);
// The news of the pick of rod `rod` dropped.
QString DropNews(int rod);
// The news of a new game set up.
QString NewGameNews(bool fourRods);
// The news of a solve that starts from the game set up, and of one that has
// ended or stopped, as the board stands.
QString SolveStartNews(bool fourRods);
QString SolveEndNews(bool fourRods);

} // namespace hanoi
