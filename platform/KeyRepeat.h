// Tells a new press of a key from the presses that repeat a key while it is
// held. On X11 a held key arrives as pairs of a release and a press; Qt
// marks a pair as auto-repeat only when both reach it together, so under a
// slow X server repeats look like new presses. The X server gives both
// events of a pair the same time, while a finger takes far longer to lift a
// key and press it again: a press that follows the same key's release by at
// most kRepeatGapMs of the events' own timestamps is a repeat.
#pragma once

#include <QHash>
#include <QtGlobal>

class QKeyEvent;

namespace platform {

// The longest time between a key's release and its next press, in
// milliseconds of the events' timestamps, that makes the press a repeat.
// Both events of an X server's repeat carry the same time (0 ms apart in
// every repeat measured on Xvfb, idle and under load).
inline constexpr quint64 kRepeatGapMs = 10;

// The rule over one stream of key events.
class KeyRepeatRule {
public:
    // Takes note of a key's release.
    void noteRelease(const QKeyEvent &release);
    // Whether a press (a key press, or the shortcut override that comes
    // before it) repeats a held key: Qt marked it so, or it follows the
    // same key's last release by at most kRepeatGapMs. An event with no
    // time (timestamp 0, as events made by a program have) is judged by its
    // mark alone.
    bool repeats(const QKeyEvent &press) const;

private:
    QHash<int, quint64> releasedAt_; // key code -> time of its last release
};

// The rule over every key event the application receives, from the first
// call of WatchKeyRepeats on. Widgets that act on keys call it when they
// are made, so that the rule has seen a key's release before its next press.
void WatchKeyRepeats();
// Whether a key press (or shortcut override) the application has received
// repeats a held key; by its mark alone while nothing watches.
bool IsKeyRepeat(const QKeyEvent &press);
// Whether the key press the application is handling now repeats a held key,
// for a handler that is given no event (a QShortcut's activation): the last
// press or shortcut override received, unless a key has been released since.
bool HandledKeyPressRepeats();

} // namespace platform
