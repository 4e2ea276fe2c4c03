// What the program settles before it makes its application object (the
// signals it ignores, the scale its window comes at), the making of that
// object, and what it asks of the screen before it makes any window.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QApplication;

namespace startup {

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
// desktop's) when an application object is made. So this measures the
// screen the window will open on from the display itself, with the figures
// Qt's QScreen will give it (platform::MeasureScreenForNewWindow,
// platform/ScreenMeasure.h), and where the window at the desktop's scale
// would not fit there with room for a frame and panels, sets
// QT_SCALE_FACTOR to the scale that fits (ScaleThatFits, WindowPlacement.h)
// for the application object made next; so too, with a
// warning, where the user set a scale below which Qt draws no window
// (kSmallestDrawnScale). Returns that screen, for MakeApplication: an
// empty one where none was measured (a platform other than X11 and
// Wayland, or no display: the window then comes at the desktop's scale).
//
// A QT_SCALE_FACTOR that is no finite number of at least 0.5 (with it Qt
// shows no usable window) is dropped, with a warning on stderr; so is a
// QT_FONT_DPI that Qt would take (a whole number above 0) but at which the
// controls are unusable (IsUsableFontDpi), and the window comes as without
// it. Where the screen's own font resolution (the desktop's Xft.dpi) is
// unusable, the window is drawn as at 96 dpi (Qt::AA_Use96Dpi), with a
// warning; Qt's scale, which never goes below 1 for a desktop's setting,
// is 1 there, as at 96 dpi.
struct StartupScreen {
    QString name; // the screen's; empty where none was measured
    // The display connection that measured it (ScreenFigures::connection).
    std::shared_ptr<const void> connection;
};
StartupScreen ChooseWindowScale(int argc, char **argv, QSize logicalSize);

// The smallest font resolution, in dots per inch, at which the window's
// controls are usable. Qt's style sizes the controls' arrows and
// indicators by the screen's font resolution (an up-down's arrow is
// 14 x 8 pixels at 96 dpi): below 24 dpi they shrink to a pixel or two,
// and at 6 dpi or less Qt 6.4's Fusion style divides by zero painting an
// up-down's arrows and the program crashes.
inline constexpr double kSmallestUsableFontDpi = 24;

// Whether controls drawn at a font resolution of `dpi` are usable; the
// rule for QT_FONT_DPI and for the desktop's setting (Xft.dpi, from the X
// resources or the desktop's XSETTINGS) alike.
constexpr bool IsUsableFontDpi(double dpi)
{
    return dpi >= kSmallestUsableFontDpi;
}

// The program's application object, made with its arguments (`argc` must
// outlive it) after ChooseWindowScale chose `screen`; then lets go of the
// connection that measured it, and names it the screen the program's
// windows open on (OpenWindowsOn). Qt ends the program with abort() (and a
// core dump) where no platform plugin can connect to a display, after
// warnings that name plugins; here that becomes one line on stderr that
// says what is missing and how to start the game, and exit status 1. The
// warnings of a connection that succeeds in the end (a Wayland plugin
// missing, X taken instead) are passed on once it has.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv, StartupScreen screen);

// Why the program cannot paint on the primary screen (Qt makes no paint
// engine for a screen of fewer than 15 bits per pixel, such as an 8-bit X
// visual, and crashes on the first edit it paints), or an empty string when
// it can.
QString UnpaintableScreenReason();

} // namespace startup
