// Where the window goes on the desktop and at what scale it fits there: the
// screen it opens on, the room it leaves for a frame and panels, and its
// centring on that screen, frame included once a window manager has framed
// it.
#pragma once

#include "platform/QtVersions.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>

class QScreen;
class QWidget;

namespace startup {

// The room a window needs around its client area, in the desktop's own
// pixels (device pixels divided by the desktop's scale, which frames and
// panels follow; the program's own QT_SCALE_FACTOR left out). A window
// manager's frame is unknown before the window is shown: this leaves room
// for borders of up to 8 pixels a side and a title bar with a bottom edge
// of up to 48 in all, more than any frame measured (openbox's, Qt's own
// decoration on Wayland: docs/platform-facts.md).
inline constexpr QSize kFrameAllowance(16, 48);
// A desktop panel, where the screen's available area does not leave it out
// (Qt on Wayland reports the whole output; weston's panel is 32 high).
inline constexpr QSize kPanelAllowance(0, 48);

// The smallest scale the window is usable at, as a part of its size at the
// desktop's scale: at half its size its text is 5 or 6 pixels high. Below
// it the window is as unusable as cut off, so neither a scale factor the
// user sets (QT_SCALE_FACTOR, Startup.h) nor the fit to a screen goes
// below it. The fit needs it only on a screen smaller than 520 x 390 of
// the desktop's pixels; where Qt draws below 1, a netbook's 1024 x 600
// takes the window at 0.81 (0.74 on Wayland, where the room for a panel
// counts), an 800 x 480 display at 0.63.
inline constexpr double kSmallestUsableScaleFactor = 0.5;

// The smallest scale at which the Qt we are built against draws the
// window: 1 where Qt draws no widget below a device pixel ratio of 1
// (HANOI_QT_DRAWS_BELOW_SCALE_ONE), none otherwise.
inline constexpr double kSmallestDrawnScale = HANOI_QT_DRAWS_BELOW_SCALE_ONE ? 0.0 : 1.0;

// A screen as the fit sees it.
struct FitScreen {
    QSizeF available;            // the available area, in device pixels
    double scale = 1.0;          // the program's scale there: the desktop's times QT_SCALE_FACTOR
    double desktopScale = 1.0;   // the desktop's own scale
    bool leavesOutPanels = true; // whether `available` excludes the desktop's panels
};

// The largest scale at which the window with a client area of
// `logicalSize` fits `screen` with the room above (kFrameAllowance, and
// kPanelAllowance where panels are not left out, both at the desktop's
// scale); Qt rounds the scaled size to whole device pixels.
double LargestScaleThatFits(QSize logicalSize, const FitScreen &screen);

// The scale the window with a client area of `logicalSize` comes at on
// `screen`: the program's scale where the window fits there with its room,
// else the largest scale at which it fits, below 1 too where the screen is
// smaller than the window at 1, but never below kSmallestUsableScaleFactor
// of the desktop's scale, nor below `smallestDrawn`, the smallest scale at
// which Qt draws it. A program's scale below 1, which the user has chosen,
// is kept where Qt draws it, else raised to `smallestDrawn`.
double ScaleThatFits(QSize logicalSize, const FitScreen &screen, double smallestDrawn = kSmallestDrawnScale);

// The top-left corner of a window of `outer` size centred on `area`; along
// a side on which the window is longer than the area, the area's start
// (left or top), so that the title bar stays on the screen.
QPoint CentredIn(const QRect &area, QSize outer);

// Names the screen the program's window is to open on (the start-up
// measured it). Without a name, or where no screen has it, the window opens
// on the screen under the pointer, else on the primary screen.
void OpenWindowsOn(const QString &screenName);
// The screen a new window opens on, by the rule above; null without any.
QScreen *ScreenForNewWindow();

// How long after the window's first showing a window manager's frame is
// still centred with it, in milliseconds: a window manager started with
// the desktop session after the game (a game started at log-in) frames it
// well within this. A frame that comes later leaves the window where the
// window manager puts it.
inline constexpr qint64 kFrameWaitMs = 30000;

// Puts `window` on the screen it is to open on, centred on that screen's
// available area by its client area now, and again, frame included, once a
// window manager has framed it within kFrameWaitMs of its first showing.
// Call once, before the window is first shown.
void KeepCentredOnceFramed(QWidget &window);

} // namespace startup
