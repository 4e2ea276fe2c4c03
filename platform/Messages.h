// The clocks, the pauses, and processing of pending window messages.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start, as an unsigned 32-bit number that wraps.
std::uint32_t GetTickCount();

// The clock the program paces what it shows by: microseconds of a steady
// clock, from an arbitrary start.
std::int64_t NowMicroseconds();

// Waits until NowMicroseconds() reaches `deadline` (at once if it has).
// The thread sleeps until the deadline or until something arrives, and
// what arrives is answered at once: repaints, the window manager, screen
// readers. Timers do not run, and the user's clicks and keys, and what an
// assistive tool does (an action, a value set, a selection: AT-SPI calls
// that act), wait for the next ProcessMessages: nothing the player does
// happens in the middle of what the caller is showing.
void WaitAnswering(std::int64_t deadline);

// The same wait, which also ends as soon as `arrived()` holds; it is asked
// each time the thread wakes, after what woke it has been answered.
void WaitAnswering(std::int64_t deadline, const std::function<bool()> &arrived);

// A pause of `milliseconds`, waiting as WaitAnswering does.
void Pause(std::uint32_t milliseconds);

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
