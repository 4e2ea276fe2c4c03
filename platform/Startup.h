// What the program settles before it makes its application object, and
// what it asks of the screen before it makes any window.
#pragma once

#include <QSize>
#include <QString>

class QWindow;

namespace platform {

// Call before the application object is made. The window follows the
// scale the desktop sets (Xft.dpi on X11, the output's scale on Wayland,
// QT_SCALE_FACTOR anywhere), fractional ones included: Qt's default
// rounding policy passes them through, and the paint box draws the board
// at the screen's own resolution whatever the scale.
//
// Also ignores the signal that a file size limit sends a process, so that
// a write past the limit fails (and is reported) instead of ending the
// program.
void PrepareApplication();

// The program's own start-up, before the application object is made: keeps
// the arguments it was started with, for a start at another scale (below).
// Without it (in tests and benchmarks) the fitting below never starts the
// process again.
void AllowStartAgainToFit(int argc, char **argv);

// Why the program cannot paint on the primary screen (Qt makes no paint
// engine for a screen of fewer than 15 bits per pixel, such as an 8-bit X
// visual, and crashes on the first edit it paints), or an empty string when
// it can.
QString UnpaintableScreenReason();

// The largest scale at which a window of `logicalSize` fits into `area`
// device pixels (Qt rounds the scaled size to whole pixels); at least 1.
double LargestScaleThatFits(QSize logicalSize, QSizeF area);

// Qt 6.4 has no scale for one window, and the scale of the whole program
// (QT_SCALE_FACTOR, which multiplies the desktop's) is read only when the
// application object is made. So where the window at the desktop's scale
// would not fit into the primary screen's available area, the program
// starts itself again, as the same process with its arguments, at the
// largest scale at which it fits, never below 1. Both return when nothing
// needs doing, and when starting again fails.
//
// Call once the application object exists, before any window is made:
// for the window's client area of `logicalSize`.
void FitScaleToScreen(QSize logicalSize);
// Call when a window manager has put its frame around `window`: for the
// whole window, frame included. A window manager's frame keeps its size in
// device pixels at any scale (one Qt draws itself shrinks with the scale,
// and then fits the better). Starts again at most once for a frame.
void FitFramedWindowToScreen(const QWindow &window);

} // namespace platform
