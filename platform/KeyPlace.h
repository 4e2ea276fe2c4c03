// Reads a key as desktop programs read their shortcuts: by the Latin letter
// it types, or, where its layout gives it none, by its place on the
// keyboard. Under a Russian, Greek, Hebrew or Arabic layout the key
// labelled A types "ф", "α", "ש" or "ش" and is the A key all the same; the
// key labelled Q types "й", ";", "/" or "ض" and is the Q key. Under a
// Latin layout (AZERTY, Dvorak) the key that types "a" is the A key,
// wherever it lies.
//
// The place is the key's XKB keycode, which Qt gives as the key event's
// native scan code on X11 and on Wayland (the evdev code plus 8, the same
// on every X server and compositor of Linux), read on the US layout as the
// system's keyboard data (xkb-data) describes it, through libxkbcommon.
// Keys that type no character (Escape, the arrows, the function keys) keep
// their own meaning: they are the same on every layout.
#pragma once

#include <QKeyCombination>
#include <QtGlobal>

class QKeyEvent;

namespace platform {

// The key the US layout puts at the XKB keycode `keycode`, pressed with no
// modifier: a letter, a digit, a sign or the space bar (Qt::Key_A at 38,
// Qt::Key_1 at 10). Qt::Key_unknown where the key types no character
// there (the keypad, Escape, a modifier), where no key has that code (0
// too, as a key event made by a program has), and where the system has
// no keyboard data.
Qt::Key UsLayoutKey(quint32 keycode);

// The key and modifiers of `press` as a shortcut reads them: the press's
// own where it types a Latin letter or no character at all; otherwise
// (another script's letter, a digit, a sign, an unknown key) the key the
// US layout has at its place, with the press's modifiers, if that key
// types a character there.
QKeyCombination KeyByPlace(const QKeyEvent &press);

} // namespace platform
