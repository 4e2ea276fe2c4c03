// The size the real-window tests expect the window at on a screen: the
// scale the program fits it to, stated once for them all, and the screen's
// size.
#pragma once

#include "BoardPicture.h"
#include "Desktop.h"
#include "startup/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QSize>

#include <cmath>
#include <ostream>

// Sizes in failure messages as "1556x1056" (GoogleTest finds these beside
// Qt's types).
inline void PrintTo(const QSize &size, std::ostream *os)
{
    *os << size.width() << "x" << size.height();
}

namespace realwindow {

// The X screen's size; the test fails where it cannot be read.
inline QSize ScreenSize()
{
    QString error;
    const QSize screen = DisplaySize(&error);
    EXPECT_TRUE(screen.isValid()) << error.toStdString();
    return screen;
}

// The window's size at a scale: Qt rounds the scaled size.
inline QSize WindowSizeAt(double scale)
{
    return {static_cast<int>(std::lround(kWindowWidth * scale)), static_cast<int>(std::lround(kWindowHeight * scale))};
}

// The scale the window comes at on a screen whose available area is `area`
// device pixels, where the desktop's scale is `desktopScale` (Xft.dpi / 96
// on X11, the output's scale on Wayland) and QT_SCALE_FACTOR is `factor`:
// that scale where the window fits with room for a window manager's frame
// (and on Wayland, where Qt counts a panel as available, for a panel), else
// the largest scale at which it does, a little smaller than one at which
// the window alone would just fit, below 1 too, but never below half the
// desktop's scale; a scale below 1 the user sets is kept. The rule is the
// program's own (startup::ScaleThatFits, whose numbers the unit tests pin
// down): these tests check that the program measures the right screen with
// it and that the window comes at its result.
inline double FittedScale(QSize area, double desktopScale, double factor = 1.0, bool wayland = false)
{
    return startup::ScaleThatFits(QSize(kWindowWidth, kWindowHeight),
                                  {QSizeF(area), desktopScale * factor, desktopScale, !wayland});
}

// Whether the window at `scale` fits the screen's available area with
// room for a frame (and on Wayland a panel), as the program's rule says:
// where the fit would go below the smallest scale Qt draws or the smallest
// usable one, the window comes at that scale whether it fits or not.
inline bool WindowFitsAt(QSize area, double scale, double desktopScale, bool wayland = false)
{
    return startup::LargestScaleThatFits(QSize(kWindowWidth, kWindowHeight),
                                         {QSizeF(area), scale, desktopScale, !wayland})
        >= scale;
}

} // namespace realwindow
