// The window's events and its life, shared by the tests of each topic:
// pictures of the board checked against a game, what the player sees of a
// game, typing into an edit, counting paint events, and a fixture that
// shows the window and plays a few moves.
#pragma once

#include "IntegrationSupport.h"

#include "platform/Canvas.h"
#include "puzzle/State.h"

#include <QImage>
#include <QLineEdit>
#include <QObject>
#include <QString>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace hanoi::itest {

constexpr platform::Color kWhite = platform::clWhite;
// A colour the board never uses: pixels the window system has lost.
constexpr platform::Color kLost = platform::Rgb(255, 0, 255);

// Looks at every level of every rod in play, just right of the rod itself
// (inside even the smallest disk of 36): the fill colour of the disk lying
// there, or white. Returns the first place where the picture does not show
// `board`; empty when it does.
std::string PictureMismatch(const QImage &picture, bool fourRods, const BoardRods &board, int n);

// How the paint box differs from the board of the game in force, rendered
// afresh for the rods in play (with the frame of a pick, if there is one)
// in the device pixels of the screen the board shows on.
test::PixelDifference DifferenceFromFreshRender(const WindowControls &ui);

// Everything the player sees of a game besides the board picture.
struct GameState {
    BoardRods board;
    std::int32_t disks = 0;
    std::int64_t moves = 0;
    std::vector<QString> lines;
    QString shownMoves;
    QString percent;
    QString minimum;
    bool picked = false;
    std::int32_t pickedRod = 0;

    bool operator==(const GameState &) const = default;
};
void PrintTo(const GameState &s, std::ostream *os);
GameState StateOf(const WindowControls &ui);

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget);
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override;
};

class WindowEvents : public test::WindowTest {
protected:
    // Shows the window and waits until the window system has shown it.
    void showWindow();
    void showActiveWindow();

    // A legal move and an illegal attempt, then a pick: clicks at the
    // three-rod places of A and C, which are A and D with four rods. A game
    // in the middle that a reset would visibly undo.
    void playSomeMoves();

    // The position is fresh: the starting board of the current disk count,
    // no moves, an empty list.
    void expectNewGame(int disks, bool fourRods);

    // The window system loses the pixels of the board: the next paint request
    // must draw them again from the game.
    void losePicture();
};

} // namespace hanoi::itest
