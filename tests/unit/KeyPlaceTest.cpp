// Reading a key by its place: the US layout's key at an XKB keycode, and
// the key a shortcut reads in a press, for the presses that layouts of
// every kind give (tests/support/KeyboardLayouts.h) and for the keys
// where the rule decides between a layout's character and the place.
#include "platform/KeyPlace.h"
#include "../support/NamedCases.h"

#include "KeyboardLayouts.h"

#include <QKeyEvent>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

namespace keycode = hanoi::test::keycode;
using hanoi::test::LayoutKey;

struct PlaceCase : hanoi::test::NamedCase {
    quint32 keycode;
    Qt::Key expected;
};

class UsLayoutKey : public testing::TestWithParam<PlaceCase> {};

TEST_P(UsLayoutKey, IsTheKeyTheUsLayoutTypesThere)
{
    EXPECT_EQ(platform::UsLayoutKey(GetParam().keycode), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keycodes, UsLayoutKey,
                         testing::Values(PlaceCase{"A", keycode::kA, Qt::Key_A},
                                         PlaceCase{"C", keycode::kC, Qt::Key_C},
                                         PlaceCase{"Q", keycode::kQ, Qt::Key_Q},
                                         PlaceCase{"D", 40, Qt::Key_D},
                                         PlaceCase{"Z", 52, Qt::Key_Z},
                                         PlaceCase{"Digit1", keycode::k1, Qt::Key_1},
                                         PlaceCase{"Digit0", 19, Qt::Key_0},
                                         PlaceCase{"Grave", 49, Qt::Key_QuoteLeft},
                                         PlaceCase{"Slash", 61, Qt::Key_Slash},
                                         PlaceCase{"Space", 65, Qt::Key_Space},
                                         // No character at the place: no key.
                                         PlaceCase{"Escape", keycode::kEscape, Qt::Key_unknown},
                                         PlaceCase{"ShiftLeft", 50, Qt::Key_unknown},
                                         PlaceCase{"Keypad1", 87, Qt::Key_unknown},
                                         PlaceCase{"Return", 36, Qt::Key_unknown},
                                         // No key at all: a program's event, a code past the keyboard.
                                         PlaceCase{"None", 0, Qt::Key_unknown},
                                         PlaceCase{"BelowTheFirst", 7, Qt::Key_unknown},
                                         PlaceCase{"PastTheLast", 300, Qt::Key_unknown},
                                         PlaceCase{"Huge", 0xffffffffu, Qt::Key_unknown}),
                         hanoi::test::CaseName);

struct PressCase : hanoi::test::NamedCase {
    LayoutKey press;
    QKeyCombination expected;
};

QKeyCombination ReadByPlace(const LayoutKey &key)
{
    const QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.keycode, key.keysym, 0,
                          QString::fromUtf8(key.text));
    return platform::KeyByPlace(press);
}

class KeyByPlace : public testing::TestWithParam<PressCase> {};

TEST_P(KeyByPlace, ReadsTheLatinLetterOrElseThePlace)
{
    EXPECT_EQ(ReadByPlace(GetParam().press), GetParam().expected);
}

// The keys labelled A, C and Q with Ctrl, and Escape, in every layout of
// the table: the layout's Latin letter where it gives one (AZERTY's A key
// is left of Z, Dvorak's C key above the US I), else the letter of the
// key's place.
std::vector<PressCase> LayoutCases()
{
    std::vector<PressCase> cases;
    for (const auto &layout : hanoi::test::KeyboardLayouts()) {
        const std::string name = layout.name;
        cases.push_back({name + "_A", layout.a, QKeyCombination(Qt::Key_A)});
        cases.push_back({name + "_C", layout.c, QKeyCombination(Qt::Key_C)});
        cases.push_back({name + "_CtrlQ", layout.ctrlQ, QKeyCombination(Qt::ControlModifier, Qt::Key_Q)});
        cases.push_back({name + "_Escape", hanoi::test::kEscapeKey, QKeyCombination(Qt::Key_Escape)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeyByPlace, testing::ValuesIn(LayoutCases()),
                         hanoi::test::CaseName);

// Where the rule decides.
INSTANTIATE_TEST_SUITE_P(
    Rule, KeyByPlace,
    testing::Values(
        // A Latin letter is the layout's, wherever the key lies: AZERTY's
        // Q is at the US A, Dvorak's J at the US C.
        PressCase{"AzertyQAtThePlaceOfA", {keycode::kA, Qt::Key_Q, 0x71, "q"}, QKeyCombination(Qt::Key_Q)},
        PressCase{"DvorakJAtThePlaceOfC", {keycode::kC, Qt::Key_J, 0x6a, "j"}, QKeyCombination(Qt::Key_J)},
        PressCase{"ShiftedLatinLetter", {keycode::kQ, Qt::Key_A, 0x41, "A", Qt::ShiftModifier},
                  QKeyCombination(Qt::ShiftModifier, Qt::Key_A)},
        // Another script's letter keeps its modifiers at its place.
        PressCase{"ShiftedCyrillic", {keycode::kA, 0x424, 0x6e6, "\u0424", Qt::ShiftModifier},
                  QKeyCombination(Qt::ShiftModifier, Qt::Key_A)},
        // A sign or a digit that is no Latin letter counts by its place:
        // AZERTY's "&" is on the key of 1, Hebrew's "/" on the key of Q,
        // and so is Dvorak's apostrophe.
        PressCase{"AzertyAmpersand", {keycode::k1, Qt::Key_Ampersand, 0x26, "&"}, QKeyCombination(Qt::Key_1)},
        PressCase{"AzertyEacute", {11, Qt::Key_Eacute, 0xe9, "\u00e9"}, QKeyCombination(Qt::Key_2)},
        PressCase{"HebrewSlash", {keycode::kQ, Qt::Key_Slash, 0x2f, "/"}, QKeyCombination(Qt::Key_Q)},
        PressCase{"DvorakApostropheWithCtrl", {keycode::kQ, Qt::Key_Apostrophe, 0x27, "'", Qt::ControlModifier},
                  QKeyCombination(Qt::ControlModifier, Qt::Key_Q)},
        PressCase{"RussianDigit", {keycode::k1, Qt::Key_1, 0x31, "1"}, QKeyCombination(Qt::Key_1)},
        // A keypad digit stays a keypad digit: the US layout has no
        // character at its place without Num Lock.
        PressCase{"KeypadDigit", {87, Qt::Key_1, 0xffb1, "1", Qt::KeypadModifier},
                  QKeyCombination(Qt::KeypadModifier, Qt::Key_1)},
        // Keys that type no character are themselves.
        PressCase{"EscapeAtAnotherCode", {keycode::kA, Qt::Key_Escape, 0xff1b, "\x1b"},
                  QKeyCombination(Qt::Key_Escape)},
        PressCase{"ArrowUp", {111, Qt::Key_Up, 0xff52, ""}, QKeyCombination(Qt::Key_Up)},
        // A key Qt cannot name is read at its place.
        PressCase{"UnknownKey", {keycode::kC, Qt::Key_unknown, 0, ""}, QKeyCombination(Qt::Key_C)},
        // No place known (an event made by a program): the press as it is.
        PressCase{"CyrillicWithNoKeycode", {0, 0x424, 0, "\u0444"}, QKeyCombination(static_cast<Qt::Key>(0x424))},
        PressCase{"CyrillicAtAKeyOfNoCharacter", {keycode::kEscape, 0x424, 0, "\u0444"},
                  QKeyCombination(static_cast<Qt::Key>(0x424))}),
    hanoi::test::CaseName);

} // namespace
