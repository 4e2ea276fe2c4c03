// Keys as an X server delivers them to the program: every event stamped
// with the server's time in milliseconds, and a held key's repeats as pairs
// of a release and a press that share one time. Qt marks a pair as
// auto-repeat only when both events reach it together; under a slow X
// server they come apart, and reach the program unmarked.
#pragma once

#include "NamedCases.h"

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace hanoi::test {

// How a held key's repeats reach the program.
enum class Repeats {
    Marked,   // each pair together: Qt marks both events as auto-repeat
    Unmarked, // each pair apart, as from a slow X server: plain releases and presses
};

inline const char *NameOf(Repeats repeats)
{
    return repeats == Repeats::Marked ? "Marked" : "Unmarked";
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
    // The key's XKB keycode and the layout's keysym, as X11 and Wayland
    // give them; none (0) in events made by a program.
    quint32 nativeScanCode = 0;
    quint32 nativeVirtualKey = 0;
};

// A keyboard on an X server with its default timing (`xset q`: the first
// repeat 660 ms after the press, then 25 a second). Each event goes to the
// widget that has the focus when it comes, as the window system sends it,
// or to the one widget the keyboard is made for.
class XKeyboard {
public:
    explicit XKeyboard(QWidget *target = nullptr)
        : target_(target)
    {
    }

    static constexpr quint64 kRepeatDelayMs = 660;
    static constexpr quint64 kRepeatIntervalMs = 40;
    // A finger's press and release, and the time it takes to press again.
    static constexpr quint64 kTapMs = 80;

    void press(const Key &key, bool marked = false) { send(QEvent::KeyPress, key, marked); }
    void release(const Key &key, bool marked = false) { send(QEvent::KeyRelease, key, marked); }

    // The key pressed and held: its first press only.
    void holdDown(const Key &key)
    {
        press(key);
        sincePress_ = 0;
    }
    // The next repeat of the held key: a release and a press at the same
    // time, the X server's repeat delay after the press or its repeat
    // interval after the last repeat.
    void repeat(const Key &key, Repeats repeats)
    {
        now() += sincePress_ == 0 ? kRepeatDelayMs : kRepeatIntervalMs;
        sincePress_ += 1;
        const bool marked = repeats == Repeats::Marked;
        release(key, marked);
        press(key, marked);
    }
    // A held key let go, before its next repeat.
    void letGo(const Key &key)
    {
        now() += kRepeatIntervalMs / 2;
        release(key);
        now() += kTapMs;
    }
    // Pressed, held for `count` repeats, released.
    void hold(const Key &key, int count, Repeats repeats)
    {
        holdDown(key);
        for (int i = 0; i < count; ++i)
            repeat(key, repeats);
        letGo(key);
    }
    // Pressed and released by a finger, as quickly as one presses a key twice.
    void tap(const Key &key)
    {
        press(key);
        now() += kTapMs;
        release(key);
        now() += kTapMs;
    }

private:
    // The server's clock, shared by every keyboard of the test program so
    // that it never runs backwards from one test to the next.
    static quint64 &now()
    {
        static quint64 clock = 1'000'000;
        return clock;
    }

    void send(QEvent::Type type, const Key &key, bool marked)
    {
        QWidget *target = target_ ? target_ : QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QKeyEvent event(type, key.key, key.modifiers, key.nativeScanCode, key.nativeVirtualKey, 0, key.text, marked);
        event.setTimestamp(now());
        QApplication::sendEvent(target, &event);
    }

    QWidget *target_;
    int sincePress_ = 0; // repeats since the held key's press
};

} // namespace hanoi::test
