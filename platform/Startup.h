// What the program settles before it makes its application object, and
// what it asks of the screen before it makes any window.
#pragma once

#include <QSize>
#include <QString>

#include <string>
#include <vector>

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

// Why the program cannot paint on the primary screen (Qt makes no paint
// engine for a screen of fewer than 15 bits per pixel, such as an 8-bit X
// visual, and crashes on the first edit it paints), or an empty string when
// it can.
QString UnpaintableScreenReason();

// The largest scale at which a window of `logicalSize` fits into `area`
// device pixels (Qt rounds the scaled size to whole pixels); at least 1.
double LargestScaleThatFits(QSize logicalSize, QSizeF area);

// Call once the application object exists, before any window is made.
// When a window of `logicalSize` would not fit into the primary screen's
// available area at the screen's scale, the program starts itself again
// (the same process, with `arguments` as it was started) at the largest
// scale at which the window fits, never below 1. Qt 6.4 has no scale for
// one window, and the scale of the whole program (QT_SCALE_FACTOR) is read
// only when the application object is made: so it is set and the program
// made again. Returns when the window fits, when the scale is 1 or less,
// in the program that was started again, and if starting again fails.
void FitScaleToScreen(QSize logicalSize, const std::vector<std::string> &arguments);

} // namespace platform
