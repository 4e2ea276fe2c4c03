// Clocks the tests pace the program by (platform::PaceClock), so that they
// can tell what a pace does without waiting for it.
#pragma once

#include "platform/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace hanoi::test {

// Real time, except that every wait ends at once at its deadline: a flight
// shows every frame, one step of the pace apart, as fast as the frames are
// drawn, and the delay factor's pauses take no time; everything else the
// clock paces (the event loop's turns during a quick solve) keeps to real
// time. The in-process tests run on it.
class InstantClock : public platform::PaceClock {
public:
    std::int64_t now() override
    {
        const auto real = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(real).count() + skipped_;
    }
    void waitUntil(std::int64_t deadline) override { skipped_ += std::max<std::int64_t>(0, deadline - now()); }

private:
    std::int64_t skipped_ = 0;
};

// No real time at all: time passes by waiting, every wait ending at once at
// its deadline, and by `costPerLook` microseconds at every look at the
// clock, as on a machine where each frame of a flight takes that long to
// show, or where a quick solve's event loop gets a turn at every look.
class FakeClock : public platform::PaceClock {
public:
    explicit FakeClock(std::int64_t costPerLook)
        : cost_(costPerLook)
    {
    }
    std::int64_t now() override { return time_ += cost_; }
    void waitUntil(std::int64_t deadline) override { time_ = std::max(time_, deadline); }
    // The time, without looking (which would cost).
    std::int64_t peek() const { return time_; }

private:
    std::int64_t cost_;
    std::int64_t time_ = 0;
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

// While it lives, a quick solve gives the event loop a turn at every
// chance it has (after each tower it moves at once, after each move of the
// quick path), as on a machine where every look at the clock finds a
// millisecond passed: whatever interrupts a solve lands on each of its
// steps, however fast the machine. Waits end at once.
class TurnAtEveryChance {
public:
    TurnAtEveryChance() = default;
    TurnAtEveryChance(const TurnAtEveryChance &) = delete;
    TurnAtEveryChance &operator=(const TurnAtEveryChance &) = delete;

private:
    FakeClock clock_{1000};
    ScopedPaceClock use_{clock_};
};

} // namespace hanoi::test
