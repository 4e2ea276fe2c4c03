// The clocks, the pauses, and processing of pending window messages.
#pragma once

#include <cstdint>
#include <functional>

class QObject;

namespace platform {

// Milliseconds since an arbitrary start, as an unsigned 32-bit number that wraps.
std::uint32_t GetTickCount();

// The clock the program paces what it shows by: microseconds of a steady
// clock, from an arbitrary start.
std::int64_t NowMicroseconds();

// Waits until NowMicroseconds() reaches `deadline` (at once if it has).
// The thread sleeps until the deadline or until something arrives, and
// what arrives is answered at once: repaints, the window manager, screen
// readers, timers. The user's clicks and keys, and the work handed to
// RunWhenNotWaiting (what an assistive tool does: an action, a value set,
// a selection; a step a control's timer makes), wait for the next turn of
// the event loop outside a wait, in their order: nothing the player does
// happens in the middle of what the caller is showing.
void WaitAnswering(std::int64_t deadline);

// The same wait, which also ends as soon as `arrived()` holds; it is asked
// each time the thread wakes, after what woke it has been answered.
void WaitAnswering(std::int64_t deadline, const std::function<bool()> &arrived);

// A pause of `milliseconds`, waiting as WaitAnswering does.
void Pause(std::uint32_t milliseconds);

// Whether a wait (WaitAnswering, Pause) is in progress below the caller.
bool Waiting();

// Does `work` at once, or, during a wait, at the first turn of the event
// loop outside every wait, after the player's input that came before it
// and before what comes after; not at all if `context` is gone by then.
// What an assistive tool asks for, and what a timer would do to the
// program, goes through here, so that it waits for the end of what a wait
// is showing, as the player's clicks do.
void RunWhenNotWaiting(QObject *context, std::function<void()> work);

// The same, but never at once: at the next turn of the event loop that is
// outside every wait. For work that takes long (a click that may start a
// solve), which whoever asks for it should not wait for.
void PostWhenNotWaiting(QObject *context, std::function<void()> work);

// The clock and the waiting above, replaced in tests so that they can tell
// what a pace does without waiting for it.
class PaceClock {
public:
    virtual ~PaceClock() = default;
    virtual std::int64_t now() = 0;
    virtual void waitUntil(std::int64_t deadline) = 0;
};
// Makes `clock` the one NowMicroseconds and WaitAnswering use, until it is
// given null (the steady clock) again; returns the one used before. The
// caller keeps it alive.
PaceClock *UsePaceClock(PaceClock *clock);

// Lets Qt handle every event that is waiting, then returns.
void ProcessMessages();

// A cheap form of ProcessMessages for tight loops that want to stay
// responsive: it counts calls and only every so many calls looks at the
// pace clock; once about a millisecond has passed since Qt last had a turn
// it processes the waiting messages. The number of calls between clock reads
// adapts so that the clock is read roughly every 100 microseconds.
void ProcessMessagesSometimes();

// Starts the throttle afresh: the next ProcessMessagesSometimes() looks at
// the clock and lets Qt have its turn.
void ResetMessageThrottle();

} // namespace platform
