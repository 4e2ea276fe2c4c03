// What the program settles before it makes its application object (the
// signals it ignores, the scale its window comes at, the startup
// notification it hands on), and what it asks of the screen before it
// makes any window.
#pragma once

#include <QSize>
#include <QString>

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

// The program's own start-up, before its application object is made (with
// its arguments, which are left as they are), for a window with a client
// area of `logicalSize`. Qt 6.4 has no scale for one window, and reads the
// scale of the whole program (QT_SCALE_FACTOR, which multiplies the
// desktop's) when an application object is made. So this makes a
// short-lived application object of its own to measure the screen the
// window will open on (ScreenForNewWindow), and where the window at the
// desktop's scale would not fit there with room for a frame and panels,
// sets QT_SCALE_FACTOR to the scale that fits (ScaleThatFits) for the
// application object made next; so too, with a warning, where the user
// set a scale below which Qt draws no window (kSmallestDrawnScale).
// Returns the name of that screen, for OpenWindowsOn, or an empty string
// where there is none.
//
// A QT_SCALE_FACTOR that is no finite number of at least 0.5 (with it Qt
// shows no usable window) is dropped, with a warning on stderr. Where no
// display can be opened the program ends here, with a line on stderr that
// says how to start it, and exit status 1. The startup notification's id
// (DESKTOP_STARTUP_ID), which Qt's X11 plugin takes out of the environment
// when it connects, is handed on to the next application object, whose
// window then completes the notification.
//
// On X11 it holds a connection to the X server from before its application
// object leaves until EndStartupDisplayHold: an X server with no other
// client (a session that runs the game alone) resets itself or ends when
// its last client leaves, and the next application object would find no
// display.
QString ChooseWindowScale(int argc, char **argv, QSize logicalSize);

// Call once the program's application object is made (and so connected):
// lets go of the connection ChooseWindowScale held.
void EndStartupDisplayHold();

// Why the program cannot paint on the primary screen (Qt makes no paint
// engine for a screen of fewer than 15 bits per pixel, such as an 8-bit X
// visual, and crashes on the first edit it paints), or an empty string when
// it can.
QString UnpaintableScreenReason();

} // namespace platform
