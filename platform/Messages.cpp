#include "platform/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

// The steady clock, or the one a test gave.
PaceClock *paceClock = nullptr;

// How many waits are in progress (a wait may run inside another's turn).
int waitsInProgress = 0;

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

// Work that came during a wait and waits for its end (RunWhenNotWaiting),
// as an event: held with the player's input, in the order they came, and
// done when it is delivered outside every wait.
class HeldWork : public QEvent {
public:
    HeldWork(QObject *context, std::function<void()> work)
        : QEvent(Type())
        , context_(context)
        , work_(std::move(work))
    {
    }

    static QEvent::Type Type()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    // Does the work, unless its context has gone meanwhile.
    void run() const
    {
        if (context_)
            work_();
    }

    QEvent *clone() const override { return new HeldWork(*this); }

private:
    QPointer<QObject> context_;
    std::function<void()> work_;
};

// The receiver of the held work: it does each piece as it is delivered.
class HeldWorkRunner : public QObject {
public:
    static HeldWorkRunner *instance()
    {
        static QPointer<HeldWorkRunner> runner;
        if (!runner)
            runner = new HeldWorkRunner(QCoreApplication::instance());
        return runner;
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != HeldWork::Type())
            return QObject::event(event);
        static_cast<const HeldWork *>(event)->run();
        return true;
    }

private:
    using QObject::QObject;
};

// During a wait, the window system keeps the player's input in its queue
// (ExcludeUserInputEvents); input that was posted as events instead, and
// the work held for the wait's end (RunWhenNotWaiting: what an assistive
// tool does, a step a timer of a control makes), are taken aside here and
// posted again once the wait is over, in their order. A wait that follows
// at once, before the event loop has had a turn of its own, takes them
// aside again: they come at the first turn outside a wait.
class InputHold : public QObject {
public:
    InputHold()
    {
        ++waitsInProgress;
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        --waitsInProgress;
        for (auto &[receiver, event] : held_)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
    }
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!IsUserInput(event->type()) && event->type() != HeldWork::Type())
            return false;
        held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

// The deadline's wake-up: a precise timer (Qt's timers run on the steady
// clock, as the program's clock does), which ends each turn of the event
// loop that reaches the deadline. Qt's timers count whole milliseconds: it
// is set for the time left, rounded up, and set again should it come
// early.
class DeadlineWake {
public:
    explicit DeadlineWake(std::int64_t deadline)
        : deadline_(deadline)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { arm(); });
        arm();
    }

private:
    void arm()
    {
        const std::int64_t left = deadline_ - NowMicroseconds();
        if (left > 0)
            timer_.start(std::chrono::milliseconds((left + 999) / 1000));
    }

    std::int64_t deadline_;
    QTimer timer_;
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
    WaitAnswering(deadline, [] { return false; });
}

void WaitAnswering(std::int64_t deadline, const std::function<bool()> &arrived)
{
    if (paceClock) {
        paceClock->waitUntil(deadline);
        return;
    }
    if (NowMicroseconds() >= deadline)
        return;
    const InputHold hold;
    const DeadlineWake wake(deadline);
    // Each turn sleeps until something arrives: the window system, a
    // posted request, a screen reader's call, a timer (the deadline's
    // among them).
    while (!arrived() && NowMicroseconds() < deadline)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void Pause(std::uint32_t milliseconds)
{
    WaitAnswering(NowMicroseconds() + std::int64_t{milliseconds} * 1000);
}

bool Waiting()
{
    return waitsInProgress > 0;
}

void RunWhenNotWaiting(QObject *context, std::function<void()> work)
{
    if (!Waiting()) {
        work();
        return;
    }
    PostWhenNotWaiting(context, std::move(work));
}

void PostWhenNotWaiting(QObject *context, std::function<void()> work)
{
    QCoreApplication::postEvent(HeldWorkRunner::instance(), new HeldWork(context, std::move(work)));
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
