#include "KeyboardLayoutX.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <memory>

namespace realwindow {
namespace {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// A connection to $DISPLAY with XKB, or none.
DisplayConnection OpenKeyboardDisplay(QString *error)
{
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    DisplayConnection display(XkbOpenDisplay(nullptr, nullptr, nullptr, &major, &minor, &reason));
    if (!display)
        *error = QStringLiteral("no X display with XKB (XkbOpenDisplay: %1)").arg(reason);
    return display;
}

} // namespace

QString LockKeyboardGroup(int group)
{
    QString error;
    const DisplayConnection display = OpenKeyboardDisplay(&error);
    if (!display)
        return error;
    if (!XkbLockGroup(display.get(), XkbUseCoreKbd, static_cast<unsigned>(group)))
        return QStringLiteral("XkbLockGroup failed");
    XkbStateRec state{};
    if (XkbGetState(display.get(), XkbUseCoreKbd, &state) != Success)
        return QStringLiteral("XkbGetState failed");
    if (state.locked_group != group)
        return QStringLiteral("group %1 locked, not %2").arg(state.locked_group).arg(group);
    return {};
}

quint32 KeysymOf(quint32 keycode, int group)
{
    QString error;
    const DisplayConnection display = OpenKeyboardDisplay(&error);
    if (!display)
        return 0;
    // The group as the key has it: a key with fewer groups (Escape has
    // one) wraps the number round, as a key press does.
    unsigned int modifiersLeft = 0;
    KeySym symbol = NoSymbol;
    if (!XkbLookupKeySym(display.get(), static_cast<KeyCode>(keycode), XkbBuildCoreState(0, group), &modifiersLeft,
                         &symbol))
        return 0;
    return static_cast<quint32>(symbol);
}

QString SendKeycode(quint32 keycode, bool down)
{
    QString error;
    const DisplayConnection display = OpenKeyboardDisplay(&error);
    if (!display)
        return error;
    int event = 0, firstError = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &event, &firstError, &major, &minor))
        return QStringLiteral("no XTEST on the X server");
    if (!XTestFakeKeyEvent(display.get(), keycode, down ? True : False, CurrentTime))
        return QStringLiteral("XTestFakeKeyEvent failed");
    XSync(display.get(), False);
    return {};
}

} // namespace realwindow
