// Helpers shared by the integration tests: setting up a game through the
// window's controls, the model of the game that replays move lines and
// judges every move, checks of the board invariants, and running code while
// a solve is suspended in its message processing.
#pragma once

#include "../support/BoardPlaces.h"
#include "../support/GameFixture.h"
#include "../support/GameModel.h"
#include "../support/NamedCases.h"
#include "../support/PixelDifference.h"

#include <QDir>
#include <QEvent>
#include <QPointF>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMessageBox;

namespace hanoi::itest {

// The paint box of the designed window.
using test::kBoardHeight;
using test::kBoardWidth;

// Centre of rod r on the board, three or four rods.
constexpr int RodX(bool fourRods, int r) { return r * ColumnSpacing(fourRods, kBoardWidth); }

// A game of three or of four rods, as a case of a table of tests.
struct RodCount : test::NamedCase {
    bool fourRods;
};
inline const RodCount kThreeRods{"ThreeRods", false};
inline const RodCount kFourRods{"FourRods", true};

// The rods of the board, bottom disk first; index 0 unused.
using test::BoardRods;

// The global board as it stands.
BoardRods CurrentBoard();
// Rod A holding disks 1..n, the other rods empty.
BoardRods StartBoard(int n);

// Every disk 1..n lies exactly once on the rods 1..rods, numbers increase
// upwards, the counts add up to n. Returns a description of the first
// violation, or an empty string.
std::string BoardViolation(int rods, int n);

// One parsed move line "<number>\t<X> to <Y>".
struct ParsedMove {
    std::int64_t number = 0;
    int from = 0;
    int to = 0;
};
std::optional<ParsedMove> ParseMoveLine(const QString &line);

// "<number>\t<from> to <to>" and "Fehler: <from> to <to>", built
// independently of the program.
using test::IllegalAttemptText;
using test::MoveText;
using test::SavedList;
using test::ThreeRodSolution;
using test::ThreeRodSolutionLines;

// The model of the game that replays moves and judges each one:
// GameModel(rods, n), move(from, to), board().
using test::GameModel;

// Replays listed moves on the game model. Returns the first fault: a line
// that is not a numbered move line, a number out of sequence, or an illegal
// move; empty when every line is a legal move numbered 1, 2, 3, ...
std::string ReplayFault(const std::vector<QString> &lines, GameModel &model);

// What a user does with the controls (tests/support/WindowControls.h).
using test::CaptionOf;
using test::Click;
using test::ClickArrow;
using test::ClickListLine;
using test::ComparePixels;
using test::SetChecked;
using test::SetUpGame;
using test::SetUpSolve;
using test::TypeInto;
using test::WindowControls;

// What the tests learn of the window beyond its controls, in this one
// place: how many solves are on its stack, running or stopped and
// unwinding; how many it holds at most; how often, at most, screen readers
// are told of the board while a solve runs.
int NestedSolves(const Tfhano &window);
constexpr int kMaxNestedSolves = SolveLifecycle::kMaxNestedSolves;
constexpr int kBoardReportMs = SolveLifecycle::kBoardReportMs;

// Posts a mouse event at `at`, in the widget's pixels; it is handled at the
// next processing of pending messages.
void PostMouse(QWidget *target, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton);
// Posts a click (press and release) at `at`; `twice` makes it a double
// click: a second press, as a double-click event, and release follow.
void PostClick(QWidget *target, QPointF at, Qt::MouseButton button = Qt::LeftButton, bool twice = false);
// Posts a left click at the middle of the widget.
void PostClick(QWidget *target);

// Connects `timer` so that `tick` runs at each of its timeouts that come
// outside a wait; one that comes during a wait (a move's pause or flight,
// where timers run too) waits for the wait's end, and the timer meanwhile.
// A zero-interval timer so ticks at every processing of pending messages
// between the moves of a solve, as the player's clicks come.
void TickBetweenWaits(QTimer &timer, std::function<void()> tick);

// Runs `step` from a zero-interval timer, that is at every processing of
// pending messages outside a wait, until it returns true. Stops itself
// when destroyed.
class WhileProcessing {
public:
    explicit WhileProcessing(std::function<bool()> step);
    bool done() const { return done_; }

private:
    QTimer timer_;
    std::function<bool()> step_;
    bool done_ = false;
};

// The message box that is open, or null.
QMessageBox *OpenMessageBox();

// The text, title and icon of the error box that `action` opens; the box is
// closed as soon as it is seen. Empty text when no box appeared.
struct SeenMessageBox {
    bool seen = false;
    QString title;
    QString text;
    bool criticalIcon = false;
};
SeenMessageBox CatchMessageBox(const std::function<void()> &action);

// A new temporary directory that is the working directory while it lives,
// for tests of the move list file.
class WorkingDirectory {
public:
    WorkingDirectory()
        : previous_(QDir::currentPath())
        , entered_(dir_.isValid() && QDir::setCurrent(dir_.path()))
    {
    }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;

    bool entered() const { return entered_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool entered_;
};

} // namespace hanoi::itest
