// The window's controls as a test finds them, by the object names of the
// layout table (as automation and accessibility tools find them), and what
// a user does with them: clicks, ticks, typing, keys.
#pragma once

#include "display/Layout.h"

#include <QAbstractButton>
#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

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

// The controls of one window, each found by its name in the layout table
// and typed as its row says: ui.get<"Button2">() is "Solution".
class WindowControls {
public:
    WindowControls() = default;
    explicit WindowControls(const QWidget &window) : window_(&window) {}

    template <ControlName Name>
    ControlOf<Name> *get() const
    {
        return FindControl<ControlOf<Name>>(*window_, kRow<Name>.name);
    }

private:
    const QWidget *window_ = nullptr;
};

// The caption the layout table gives the control `Name` (its text at start),
// which a test compares the control's text with. The solve button's caption
// while a solve runs is SolveButtonCaption(true).
template <ControlName Name>
QString CaptionOf()
{
    return QString::fromLatin1(kRow<Name>.caption);
}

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
