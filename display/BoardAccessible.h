// The board's accessible object. The board is only a picture; to assistive
// technology it is an object named "Board" with one child per rod in play,
// each named by its letter and its disks, the picked rod selected, and a
// description that gives the instructions and how the disks are told by
// size; it stays the same through a game (a won game is told as news, by
// the announcer).
//
// What it shows is a published report (display/SpokenTexts.h), not the game
// itself: the report that the announcer (display/BoardAnnouncer.h) last
// published, which is kept here.
#pragma once

#include "display/SpokenTexts.h"

#include <QObject>

class QWidget;

namespace hanoi {

// The report the board's accessible object shows. Made as a child of the
// board's widget before anything asks for that widget's accessible object,
// it makes that object the board with its rods.
class ShownBoardReport : public QObject {
public:
    explicit ShownBoardReport(QWidget *board);

    const BoardReport &report() const { return report_; }
    // Makes `report` the one shown. Sends no event: whoever changes the
    // report tells what changed.
    void set(const BoardReport &report) { report_ = report; }

private:
    BoardReport report_;
};

} // namespace hanoi
