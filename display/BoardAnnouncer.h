// The board's announcer: it publishes the board's reports to assistive
// technology and tells the board's news.
//
// A new report (display/SpokenTexts.h) is published after every change the
// player makes and, while a solve runs, now and then, so that a solve of
// a million moves a second is told a few times a second, never move by
// move. Each publication makes the report the one the board's accessible
// object shows (display/BoardAccessible.h) and sends the accessibility
// events of what changed since the last one.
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

#include "display/SpokenTexts.h"
#include "platform/QtVersions.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

class QWidget;

namespace hanoi {

class ShownBoardReport;

// Publishes the reports of one board and tells its news. It must be made
// as a child of the board's widget before anything asks for that widget's
// accessible object: the object made then is the board with its rods.
class BoardAnnouncer : public QObject {
    Q_OBJECT
public:
    explicit BoardAnnouncer(QWidget *board);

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
    ShownBoardReport *shown_; // the published report, a child of the board
#if !HANOI_QT_HAS_ANNOUNCEMENTS
    std::vector<QWidget *> news_; // the notifications, made as needed
    std::size_t latest_ = 0;      // the one of the latest news
#endif
};

} // namespace hanoi
