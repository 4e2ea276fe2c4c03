// The screen a new window will open on, measured before the program's
// application object exists, with the figures Qt's QScreen will then give
// it: the one place where the program repeats what Qt computes.
//
// Qt 6.4 reads the program's scale (QT_SCALE_FACTOR) only when an
// application object is made, so the fit to the screen (startup/Startup.h) must
// know the screen first. This asks the display itself, as Qt's platform
// plugins do: on X11 through libxcb and its RandR extension (the RandR 1.5
// monitors, the primary one, the pointer, _NET_WORKAREA, Xft.dpi from the
// desktop's XSETTINGS, else from the X resources); on Wayland through
// libwayland-client (the outputs, their scale, their logical size from
// xdg-output). It then applies Qt's high-DPI rules (QT_SCALE_FACTOR,
// QT_FONT_DPI, QT_ENABLE_HIGHDPI_SCALING, QT_SCALE_FACTOR_ROUNDING_POLICY,
// QT_DPI_ADJUSTMENT_POLICY, QT_USE_PHYSICAL_DPI) and Qt's choice of a screen
// for a new window (startup::ScreenForNewWindow: under the pointer, else the
// primary).
// Read in Qt 6.4.2, 6.8.2 and 6.11.2 (qxcbscreen.cpp,
// qxcbconnection_screens.cpp, qxcbxsettings.cpp, qwaylandscreen.cpp,
// qhighdpiscaling.cpp, qscreen.cpp, qguiapplication.cpp); where they differ
// a macro of QtVersions.h says so. The test ScreenMeasure (real windows, on
// X servers and compositors of several layouts and scales) compares every
// figure with the QScreen of the program's application object made after
// it, and fails where a Qt release computes them otherwise.
#pragma once

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QScreen;

namespace platform {

// A screen as the program's start-up uses it.
struct ScreenFigures {
    QString name;                 // QScreen::name
    QSize availableSize;          // QScreen::availableGeometry().size(), in Qt's logical pixels
    double devicePixelRatio = 1;  // QScreen::devicePixelRatio
    double logicalDotsPerInch = 96; // QScreen::logicalDotsPerInch
    // Whether the available area leaves out the desktop's panels: Qt on
    // Wayland gives the whole output.
    bool availableLeavesOutPanels = true;
    // What sets the font resolution, for a warning: "the desktop's font
    // resolution Xft.dpi (...)" or "the screen's font resolution".
    const char *fontDpiSetting = "";
    // The connection to the X server that measured, open as long as a copy
    // of this lives: an X server with no other client (startx or xinit
    // with the game alone, a kiosk) resets itself or ends when its last
    // client leaves, and the application object made next would find no
    // display. Keep it until that object has connected. Null on Wayland,
    // whose compositor outlives its clients.
    std::shared_ptr<const void> connection;
};

// The figures of the screen the program's first window will open on, as
// its application object, made next with these arguments and this
// environment, will give them; none where the platform Qt will take is
// not one this measures (it measures X11 and Wayland), no display can be
// reached, it has no screen, or a setting the measurement does not repeat
// is in force (QT_SCREEN_SCALE_FACTORS, RandR older than 1.5).
std::optional<ScreenFigures> MeasureScreenForNewWindow(int argc, char **argv);

// The same figures read from a screen of an application object, for the
// comparison.
ScreenFigures FiguresOf(const QScreen &screen);

} // namespace platform
