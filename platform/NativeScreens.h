// The screens of a display as Qt's platform plugin describes them to Qt
// Gui, read from the display itself before any application object exists
// (XcbScreens.cpp, WaylandScreens.cpp); ScreenMeasure.cpp turns them into
// what QScreen gives.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// One screen as QPlatformScreen gives it.
struct NativeScreen {
    QString name;
    QRect geometry;           // the platform's geometry (X11: device pixels; Wayland: the surfaces' coordinates)
    QRect available;          // the platform's available geometry
    QSizeF physicalSize;      // in millimetres
    double devicePixelRatio = 1; // the platform's own (Wayland: the output's scale)
    double logicalDpi = 96;   // the platform's logical resolution (X11: Xft.dpi where set)
};

// A display's screens in the order of QGuiApplication::screens(), the
// primary first, and where the pointer is, in the platform's coordinates.
struct NativeDesktop {
    QList<NativeScreen> screens;
    QPoint pointer;
    // The connection that read them, where it must outlive the reading
    // (X11: see ScreenFigures::connection).
    std::shared_ptr<const void> connection;
};

// The X display `displayName` (DISPLAY where empty), as Qt's xcb plugin
// sees it, with the connection that read it; none where it cannot be
// reached, or where its RandR is older than 1.5 (whose screens this does
// not repeat).
std::optional<NativeDesktop> ReadXcbDesktop(const QByteArray &displayName);

// The Wayland display of WAYLAND_DISPLAY (or WAYLAND_SOCKET, else
// wayland-0), as Qt's Wayland plugin sees it; none where it cannot be
// reached.
std::optional<NativeDesktop> ReadWaylandDesktop();

} // namespace platform
