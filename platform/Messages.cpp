#include "platform/Messages.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

constexpr auto kProcessInterval = std::chrono::microseconds(1000);
constexpr auto kCheckInterval = std::chrono::microseconds(100);
constexpr std::int64_t kMaxCallsPerCheck = 1 << 16;

std::int64_t callsUntilClockCheck = 1;
std::int64_t callsPerCheck = 1;
Clock::time_point lastCheck = Clock::now();
Clock::time_point lastProcess = Clock::now();

void checkClockAndProcess()
{
    const auto now = Clock::now();
    const auto sinceCheck = now - lastCheck;
    // Aim for one clock read per check interval at the current call rate.
    if (sinceCheck < kCheckInterval / 2)
        callsPerCheck = std::min(callsPerCheck * 2, kMaxCallsPerCheck);
    else if (sinceCheck > kCheckInterval * 2)
        callsPerCheck = std::max<std::int64_t>(1, callsPerCheck * kCheckInterval.count()
                                                      / std::chrono::duration_cast<std::chrono::microseconds>(sinceCheck).count());
    lastCheck = now;
    callsUntilClockCheck = callsPerCheck;
    if (now - lastProcess >= kProcessInterval) {
        QCoreApplication::processEvents();
        lastProcess = Clock::now();
        lastCheck = lastProcess;
    }
}
} // namespace

std::uint32_t GetTickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void Sleep(std::uint32_t milliseconds)
{
    QThread::msleep(milliseconds);
}

void ProcessMessages()
{
    QCoreApplication::processEvents();
    lastProcess = Clock::now();
}

void ProcessMessagesSometimes()
{
    if (--callsUntilClockCheck <= 0)
        checkClockAndProcess();
}

void ResetMessageThrottle()
{
    callsPerCheck = 1;
    callsUntilClockCheck = 1;
    lastCheck = Clock::now();
    lastProcess = lastCheck - kProcessInterval;
}

} // namespace platform
