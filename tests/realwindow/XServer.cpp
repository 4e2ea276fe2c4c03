// Everything that speaks Xlib, kept apart: its headers define macros such as
// None, Bool and Status that clash with Qt and GoogleTest.
#include "Desktop.h"

#include <X11/Xlib.h>

namespace realwindow {

bool HoldDisplayConnection()
{
    // Never closed: the connection lives as long as this process.
    static Display *const held = XOpenDisplay(nullptr);
    return held != nullptr;
}

QString SendCloseRequest(unsigned long window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return QStringLiteral("cannot open the X display");

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? QString() : QStringLiteral("XSendEvent failed");
}

} // namespace realwindow
