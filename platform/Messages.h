// The tick counter, the pause, and processing of pending window messages.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, as an unsigned 32-bit number that wraps.
std::uint32_t GetTickCount();

// Blocks the calling (user-interface) thread.
void Sleep(std::uint32_t milliseconds);

// Lets Qt handle every event that is waiting, then returns.
void ProcessMessages();

// A cheap form of ProcessMessages for tight loops that want to stay
// responsive: it counts calls and only every so many calls looks at the
// clock; once about a millisecond has passed since Qt last had a turn it
// processes the waiting messages. The number of calls between clock reads
// adapts so that the clock is read roughly every 100 microseconds.
void ProcessMessagesSometimes();

// Starts the throttle afresh: the next ProcessMessagesSometimes() looks at
// the clock and lets Qt have its turn.
void ResetMessageThrottle();

} // namespace platform
