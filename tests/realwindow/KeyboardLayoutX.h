// The X server's keyboard as the layout tests set and press it, through
// Xlib's XKB and the XTEST extension (kept in a file of its own: Xlib's
// headers define macros such as None, Bool and Status that clash with Qt
// and GoogleTest).
#pragma once

#include <QString>
#include <QtGlobal>

namespace realwindow {

// Locks the group `group` (0 for the first) of the keyboard's layouts, as
// a layout switch does. Empty on success, else the reason.
QString LockKeyboardGroup(int group);

// The keysym the key `keycode` gives without a modifier while the group
// `group` is in force; 0 if none or on failure.
quint32 KeysymOf(quint32 keycode, int group);

// The key `keycode` pressed (down) or released, through XTEST, as a
// keyboard sends it. Empty on success, else the reason.
QString SendKeycode(quint32 keycode, bool down);

} // namespace realwindow
