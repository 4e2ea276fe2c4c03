#include "platform/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

// The steady clock, or the one a test gave.
PaceClock *paceClock = nullptr;

// The longest stretch the desktop waits for an answer during a wait.
constexpr std::int64_t kAnswerEveryMicroseconds = 1000;

// Whether an event is the player's: a click, a key, the wheel, a touch.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// During a wait, the window system keeps the player's input in its queue
// (ExcludeUserInputEvents); input that was posted as events instead is
// taken aside here and posted again once the wait is over, in its order.
class InputHold : public QObject {
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto &[receiver, event] : held_)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// The throttle of ProcessMessagesSometimes, in microseconds of the pace
// clock: events are processed once this long has passed since the last
// turn, and the clock is read about this often.
constexpr std::int64_t kProcessInterval = 1000;
constexpr std::int64_t kCheckInterval = 100;
constexpr std::int64_t kMaxCallsPerCheck = 1 << 16;

std::int64_t callsUntilClockCheck = 1;
std::int64_t callsPerCheck = 1;
std::int64_t lastCheck = 0;
std::int64_t lastProcess = 0;

void checkClockAndProcess()
{
    const std::int64_t now = NowMicroseconds();
    const std::int64_t sinceCheck = now - lastCheck;
    // Aim for one clock read per check interval at the current call rate.
    if (sinceCheck < kCheckInterval / 2)
        callsPerCheck = std::min(callsPerCheck * 2, kMaxCallsPerCheck);
    else if (sinceCheck > kCheckInterval * 2)
        callsPerCheck = std::max<std::int64_t>(1, callsPerCheck * kCheckInterval / sinceCheck);
    lastCheck = now;
    callsUntilClockCheck = callsPerCheck;
    if (now - lastProcess >= kProcessInterval) {
        QCoreApplication::processEvents();
        lastProcess = NowMicroseconds();
        lastCheck = lastProcess;
    }
}
} // namespace

std::uint32_t GetTickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

std::int64_t NowMicroseconds()
{
    if (paceClock)
        return paceClock->now();
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

void WaitAnswering(std::int64_t deadline)
{
    if (paceClock) {
        paceClock->waitUntil(deadline);
        return;
    }
    if (NowMicroseconds() >= deadline)
        return;
    const InputHold hold;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        const std::int64_t now = NowMicroseconds();
        if (now >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(std::min(deadline - now, kAnswerEveryMicroseconds)));
    }
}

void Pause(std::uint32_t milliseconds)
{
    WaitAnswering(NowMicroseconds() + std::int64_t{milliseconds} * 1000);
}

PaceClock *UsePaceClock(PaceClock *clock)
{
    return std::exchange(paceClock, clock);
}

void ProcessMessages()
{
    QCoreApplication::processEvents();
    lastProcess = NowMicroseconds();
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
    lastCheck = NowMicroseconds();
    lastProcess = lastCheck - kProcessInterval;
}

} // namespace platform
