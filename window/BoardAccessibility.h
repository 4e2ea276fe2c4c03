// The board for a screen reader. The board is only a picture; to assistive
// technology it is an object named "Board" with one child per rod in play,
// each named by its letter and its disks, the picked rod selected, and a
// description that gives the instructions and, once the player has won,
// the number of moves it took.
//
// What the screen reader sees is a published report, not the game itself:
// the window publishes a new report after every change it makes and, while
// a solve runs, now and then, so that a solve of a million moves a second
// is told a few times a second, never move by move. Each publication sends
// the accessibility events of what changed since the last one.
//
// What happens is also told as it happens, one sentence a step (a pick, a
// move, an illegal attempt, a won game, a solve's start and end): the
// board's news, which a screen reader speaks wherever the focus is. Screen
// readers speak changes of names and descriptions only of the focused
// object, and with Qt 6.4 not even then (Qt sends the object where Orca
// expects the new text), so the rods' names alone would never be heard.
// Where Qt has announcements (HANOI_QT_HAS_ANNOUNCEMENTS), a news is the
// board's announcement; before, it is an accessible notification beside the
// board, shown for the news.
#pragma once

#include "platform/QtVersions.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class QWidget;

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
// pick, and a description made of `instructions`, preceded, when
// `wonInMoves` is not 0, by the news that the player won in that many moves.
BoardReport ReportBoard(bool fourRods, const QString &instructions, std::int64_t wonInMoves);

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

// Publishes the reports of one board. It must be made as a child of the
// board's widget before anything asks for that widget's accessible object:
// the object made then is the board with its rods.
class BoardAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit BoardAnnouncer(QWidget *board);

    const BoardReport &published() const { return published_; }

    // Makes `report` the board's and sends the events of what changed: rods
    // that came or went, rod names and descriptions, the pick, the board's
    // description.
    void publish(const BoardReport &report);

    // Tells `news` now: the board's latest news.
    void tell(const QString &news);

#if !HANOI_QT_HAS_ANNOUNCEMENTS
    // Each of the last few news keeps a notification of its own: a screen
    // reader reads a notification's name only when it gets to the event of
    // its showing, which may come after the next news (while a solve keeps
    // the program busy, after the solve's end).
    static constexpr std::size_t kNewsKept = 4;
#endif

private:
    QWidget *board_;
    BoardReport published_;
#if !HANOI_QT_HAS_ANNOUNCEMENTS
    std::vector<QWidget *> news_; // the notifications, made as needed
    std::size_t latest_ = 0;      // the one of the latest news
#endif
};

} // namespace hanoi
