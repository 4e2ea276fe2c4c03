// Keyboard layouts as the window system hands their keys to the program:
// for each, how `setxkbmap` makes it the X server's, and the key events Qt
// (6.4, xcb) made of presses of the keys labelled A, C and Q (with Ctrl)
// and Escape, pressed by keycode through XTest on Xvfb. The keycodes are
// XKB's (the evdev codes plus 8), which X servers and Wayland compositors
// share: 38 is the key right of Caps Lock on every keyboard.
#pragma once

#include "NamedCases.h"

#include <Qt>
#include <QtGlobal>

#include <ostream>
#include <string>
#include <vector>

namespace hanoi::test {

// The XKB keycodes of the keys at the places of the US layout's letters
// and of Escape.
namespace keycode {
inline constexpr quint32 kEscape = 9;
inline constexpr quint32 k1 = 10;
inline constexpr quint32 kQ = 24;
inline constexpr quint32 kI = 31;
inline constexpr quint32 kA = 38;
inline constexpr quint32 kX = 53;
inline constexpr quint32 kC = 54;
inline constexpr quint32 kControlLeft = 37;
} // namespace keycode

// One key press as Qt delivers it.
struct LayoutKey {
    quint32 keycode;   // the event's native scan code
    int key;           // Qt's key (a character's capital, a Qt::Key)
    quint32 keysym;    // the layout's keysym (the event's native virtual key)
    const char *text;  // what it types, UTF-8
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeyboardLayout : NamedCase {
    const char *layouts; // setxkbmap -layout
    const char *variant; // setxkbmap -variant ("" for none)
    int lockedGroup;     // the group locked after setxkbmap (0: the first)
    LayoutKey a;         // the key labelled A
    LayoutKey c;         // the key labelled C
    LayoutKey ctrlQ;     // the key labelled Q, with Ctrl held
};

// Escape: the same key in every layout.
inline constexpr LayoutKey kEscapeKey{keycode::kEscape, Qt::Key_Escape, 0xff1b, "\x1b"};

// Layouts whose letters are not Latin, alone (Qt finds no Latin letter for
// a key) and grouped with us (Qt's xcb support reads Ctrl+Q by the us
// group), and Latin layouts whose letters lie elsewhere.
inline const std::vector<KeyboardLayout> &KeyboardLayouts()
{
    static const std::vector<KeyboardLayout> layouts{
        {"Russian", "ru", "", 0,
         {keycode::kA, 0x424, 0x6c6, "\u0444"},
         {keycode::kC, 0x421, 0x6d3, "\u0441"},
         {keycode::kQ, 0x419, 0x6ca, "\u0439", Qt::ControlModifier}},
        {"Greek", "gr", "", 0,
         {keycode::kA, 0x391, 0x7e1, "\u03b1"},
         {keycode::kC, 0x3a8, 0x7f8, "\u03c8"},
         {keycode::kQ, Qt::Key_Semicolon, 0x3b, ";", Qt::ControlModifier}},
        {"Hebrew", "il", "", 0,
         {keycode::kA, 0x5e9, 0xcf9, "\u05e9"},
         {keycode::kC, 0x5d1, 0xce1, "\u05d1"},
         {keycode::kQ, Qt::Key_Slash, 0x2f, "\x1f", Qt::ControlModifier}},
        {"Arabic", "ara", "", 0,
         {keycode::kA, 0x634, 0x5d4, "\u0634"},
         {keycode::kC, 0x624, 0x5c4, "\u0624"},
         {keycode::kQ, 0x636, 0x5d6, "\u0636", Qt::ControlModifier}},
        {"UsAndRussianWithRussianActive", "us,ru", "", 1,
         {keycode::kA, 0x424, 0x6c6, "\u0444"},
         {keycode::kC, 0x421, 0x6d3, "\u0441"},
         {keycode::kQ, Qt::Key_Q, 0x6ca, "\x11", Qt::ControlModifier}},
        {"FrenchAzerty", "fr", "", 0,
         {keycode::kQ, Qt::Key_A, 0x61, "a"},
         {keycode::kC, Qt::Key_C, 0x63, "c"},
         {keycode::kA, Qt::Key_Q, 0x71, "\x11", Qt::ControlModifier}},
        {"UsDvorak", "us", "dvorak", 0,
         {keycode::kA, Qt::Key_A, 0x61, "a"},
         {keycode::kI, Qt::Key_C, 0x63, "c"},
         {keycode::kX, Qt::Key_Q, 0x71, "\x11", Qt::ControlModifier}},
    };
    return layouts;
}

} // namespace hanoi::test
