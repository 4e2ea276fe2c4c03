#include "platform/Messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>

#include <dlfcn.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

// The steady clock, or the one a test gave.
PaceClock *paceClock = nullptr;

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

// A wake-up of the event loop at a deadline of the steady clock: a timer
// descriptor of the kernel's, armed for the absolute time, that turns
// readable then; the event loop watches it as it watches the window
// system's connection. A QTimer would not do: a wait runs no timer, so as
// not to run the program's own. libstdc++'s steady clock is
// CLOCK_MONOTONIC, the descriptor's clock.
class DeadlineWake {
public:
    explicit DeadlineWake(std::int64_t deadlineMicroseconds)
        : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (fd_ < 0)
            return;
        itimerspec at{};
        at.it_value.tv_sec = static_cast<time_t>(deadlineMicroseconds / 1'000'000);
        at.it_value.tv_nsec = static_cast<long>(deadlineMicroseconds % 1'000'000 * 1000);
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
            std::uint64_t expirations = 0;
            if (read(fd_, &expirations, sizeof expirations) < 0)
                expirations = 0;
            notifier_->setEnabled(false);
        });
    }
    ~DeadlineWake()
    {
        notifier_.reset();
        if (fd_ >= 0)
            close(fd_);
    }
    DeadlineWake(const DeadlineWake &) = delete;
    DeadlineWake &operator=(const DeadlineWake &) = delete;

    // Whether the event loop will be woken (the kernel gave a descriptor).
    bool armed() const { return notifier_ != nullptr; }

private:
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The sleep of a wait when the event loop runs on GLib's main context (Qt's
// usual event dispatcher). Asked to leave timers out (X11ExcludeTimers),
// Qt 6.8's dispatcher reports its timer source ready on every turn, so
// GLib polls without waiting and the wait would spin; Qt 6.4's reports it
// idle. For the length of a wait, the main context's poll function is
// replaced by one that sleeps at most until the wait's deadline whenever
// GLib would not sleep: it still wakes at once for whatever arrives, since
// everything that does (the window system, a posted event, a screen
// reader's call, the deadline's descriptor) makes one of the polled
// descriptors readable, GLib's own wake-up among them. GLib is reached
// through the symbols Qt's dispatcher has loaded.
class GlibPollUntil {
public:
    explicit GlibPollUntil(std::int64_t deadline)
    {
        const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib") || !glib().usable())
            return;
        context_ = glib().defaultContext();
        previous_ = glib().getPollFunc(context_);
        previousDeadline_ = std::exchange(deadline_, deadline);
        glib().setPollFunc(context_, &GlibPollUntil::poll);
    }
    ~GlibPollUntil()
    {
        if (!context_)
            return;
        glib().setPollFunc(context_, previous_);
        deadline_ = previousDeadline_;
    }
    GlibPollUntil(const GlibPollUntil &) = delete;
    GlibPollUntil &operator=(const GlibPollUntil &) = delete;

private:
    // GLib's GPollFD is laid out as struct pollfd on Unix.
    using PollFunc = int (*)(pollfd *fds, unsigned nfds, int timeout);
    struct Glib {
        void *(*defaultContext)() = nullptr;
        PollFunc (*getPollFunc)(void *context) = nullptr;
        void (*setPollFunc)(void *context, PollFunc func) = nullptr;
        bool usable() const { return defaultContext && getPollFunc && setPollFunc; }
    };
    static const Glib &glib()
    {
        static const Glib found = [] {
            Glib g;
            g.defaultContext = reinterpret_cast<void *(*)()>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
            g.getPollFunc = reinterpret_cast<PollFunc (*)(void *)>(dlsym(RTLD_DEFAULT, "g_main_context_get_poll_func"));
            g.setPollFunc = reinterpret_cast<void (*)(void *, PollFunc)>(dlsym(RTLD_DEFAULT, "g_main_context_set_poll_func"));
            return g;
        }();
        return found;
    }

    // GLib's timeout: milliseconds, -1 for none. A timeout of 0 (some
    // source is ready without anything to read) or none becomes the time
    // left until the deadline; a shorter one stays.
    static int poll(pollfd *fds, unsigned nfds, int timeout)
    {
        const std::int64_t left = (deadline_ - NowMicroseconds() + 999) / 1000;
        const int untilDeadline = static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX));
        return ::poll(fds, nfds, timeout > 0 ? std::min(timeout, untilDeadline) : untilDeadline);
    }

    static inline std::int64_t deadline_ = 0;
    void *context_ = nullptr;
    PollFunc previous_ = nullptr;
    std::int64_t previousDeadline_ = 0;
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
    const DeadlineWake wake(deadline);
    if (!wake.armed()) {
        // No descriptor to be woken by: a plain sleep, unanswered.
        std::this_thread::sleep_for(std::chrono::microseconds(deadline - NowMicroseconds()));
        return;
    }
    const InputHold hold;
    const GlibPollUntil sleep(deadline);
    // Each turn sleeps until something arrives: the window system, a
    // posted request, a screen reader's call, or the deadline's wake-up.
    while (!arrived() && NowMicroseconds() < deadline)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers
                                        | QEventLoop::WaitForMoreEvents);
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
