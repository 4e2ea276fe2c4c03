// The window's controls as a test finds them, by their object names (as
// automation and accessibility tools do), and what a user does with them:
// clicks, ticks, typing, keys.
#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class ListBox;
class PaintBox;
class UpDown;
} // namespace platform

namespace hanoi::test {

// The control (or other part) of `window` whose object name is `name`;
// fails the test (and gives null) when there is none of that type.
template <typename T = QWidget>
T *FindControl(const QWidget &window, const char *name)
{
    T *control = window.findChild<T *>(QString::fromLatin1(name));
    if (!control)
        ADD_FAILURE() << "the window has no control named " << name;
    return control;
}

// The controls a player uses and reads, each under its object name.
struct WindowControls {
    WindowControls() = default;
    explicit WindowControls(const QWidget &window);

    platform::PaintBox *PB1 = nullptr;   // the board
    platform::ListBox *lb2 = nullptr;    // the list of moves
    QLabel *L7 = nullptr;                // minimum number of moves
    QLabel *p2L5 = nullptr;              // moves made
    QLabel *L4 = nullptr;                // time of the solve
    QLabel *L9 = nullptr;                // moves as a percentage of the minimum
    QCheckBox *CB1 = nullptr;            // "Animated moves"
    QCheckBox *c12 = nullptr;            // "Show list of moves"
    QRadioButton *R1 = nullptr;          // "3 " rods
    QRadioButton *R2 = nullptr;          // "4 " rods
    QPushButton *Button1 = nullptr;      // "Reset"
    QPushButton *Button2 = nullptr;      // "Solution" / "Stop"
    platform::UpDown *UpDown1 = nullptr; // the number of disks
    QLineEdit *Edit1 = nullptr;          // its edit
    platform::UpDown *UpDown2 = nullptr; // the delay factor
    QLineEdit *Edit2 = nullptr;          // its edit
};

// A left click in the middle of a control, as the mouse makes it.
void Click(QWidget *control);
// Ticks or unticks a check box (or chooses a radio button) by clicking it
// when it is not already as wanted.
void SetChecked(QAbstractButton *box, bool checked);
// Types `text` into an edit as the user does: everything selected and
// deleted, then one key press per character.
void TypeInto(QLineEdit *edit, const QString &text);
// The up or down arrow of an up-down, clicked once.
void ClickArrow(platform::UpDown *upDown, bool up);
// A left click on line `row` of a list, as the player saves the move list;
// where the list holds no such line, a click at the bottom of its view.
// The lines added since the last event processing are laid out first.
void ClickListLine(platform::ListBox *list, int row = 0);

// A game of `disks` disks on three or four rods, set up as the player does:
// the number typed into "Disks", the rod count clicked, then "Reset".
void SetUpGame(const WindowControls &ui, bool fourRods, int disks);
// The options of a solve (the list, not animated, the delay factor typed),
// then the game as SetUpGame does.
void SetUpSolve(const WindowControls &ui, bool fourRods, int disks, int delayFactor, bool listMoves);

} // namespace hanoi::test
