// Clocks the tests pace the program by (platform::PaceClock), so that they
// can tell what a pace does without waiting for it.
#pragma once

#include "platform/Messages.h"

#include <algorithm>
#include <cstdint>

namespace hanoi::test {

// Time passes only by waiting, and every wait ends at once at its
// deadline: a flight shows every frame, one step of the pace apart, as
// fast as the frames are drawn. The in-process tests run on it.
class InstantClock : public platform::PaceClock {
public:
    std::int64_t now() override { return time_; }
    void waitUntil(std::int64_t deadline) override { time_ = std::max(time_, deadline); }

protected:
    std::int64_t time_ = 0;
};

// As InstantClock, and every look at the clock finds `cost` microseconds
// passed: a machine on which each frame takes that long to show.
class SlowFramesClock : public InstantClock {
public:
    explicit SlowFramesClock(std::int64_t cost)
        : cost_(cost)
    {
    }
    std::int64_t now() override { return time_ += cost_; }

private:
    std::int64_t cost_;
};

// Uses `clock` for as long as it lives, then the one before.
class ScopedPaceClock {
public:
    explicit ScopedPaceClock(platform::PaceClock &clock)
        : previous_(platform::UsePaceClock(&clock))
    {
    }
    ~ScopedPaceClock() { platform::UsePaceClock(previous_); }
    ScopedPaceClock(const ScopedPaceClock &) = delete;
    ScopedPaceClock &operator=(const ScopedPaceClock &) = delete;

private:
    platform::PaceClock *previous_;
};

} // namespace hanoi::test
