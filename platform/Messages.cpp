#include "platform/Messages.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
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

// The calls of assistive tools (AT-SPI, over the accessibility bus) that
// act on the window: an action (a button's press, a check box's toggle), a
// value set, a selection, an edit, a focus grab. During a wait they are
// held, like the player's clicks, and run once the wait is over; what only
// reads is answered at once. Qt answers AT-SPI with one D-Bus object
// (its adaptor, registered under kTreePath on the connection named
// "a11y"), called on this thread; this object takes its place there and
// hands it every call, the held ones later, each answered when it has run.
class AssistiveCallHold : public QDBusVirtualObject {
public:
    // Takes the adaptor's place once the accessibility bus is connected;
    // cheap when it already has (it is asked at the start of every wait).
    static void StandIn()
    {
        const QDBusConnection bus(QString::fromLatin1(kConnection));
        if (!bus.isConnected())
            return;
        QObject *registered = bus.objectRegisteredAt(QString::fromLatin1(kTreePath));
        if (!registered || registered == instance_)
            return;
        auto *adaptor = qobject_cast<QDBusVirtualObject *>(registered);
        if (!adaptor)
            return;
        if (!instance_)
            instance_ = new AssistiveCallHold(QCoreApplication::instance());
        instance_->adaptor_ = adaptor;
        QDBusConnection connection = bus;
        connection.unregisterObject(QString::fromLatin1(kTreePath), QDBusConnection::UnregisterNode);
        if (!connection.registerVirtualObject(QString::fromLatin1(kTreePath), instance_, QDBusConnection::SubPath))
            connection.registerVirtualObject(QString::fromLatin1(kTreePath), adaptor, QDBusConnection::SubPath);
    }

    // A wait begins or ends; at the end of the outermost one the held calls
    // are handed on, in their order, at the next turn of the event loop (a
    // wait that follows at once holds them again).
    static void WaitBegins() { ++waits_; }
    static void WaitEnds()
    {
        if (--waits_ > 0 || !instance_ || instance_->held_.empty())
            return;
        QMetaObject::invokeMethod(instance_, [] { instance_->handOnHeld(); }, Qt::QueuedConnection);
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (!adaptor_)
            return false;
        if (waits_ > 0 && Acts(message)) {
            held_.push_back({message, connection.name()});
            return true;
        }
        return adaptor_->handleMessage(message, connection);
    }

    QString introspect(const QString &path) const override
    {
        return adaptor_ ? adaptor_->introspect(path) : QString();
    }

private:
    static constexpr const char *kConnection = "a11y";
    static constexpr const char *kTreePath = "/org/a11y/atspi/accessible";

    explicit AssistiveCallHold(QObject *parent) { setParent(parent); }

    struct Held {
        QDBusMessage message;
        QString connection;
    };

    void handOnHeld()
    {
        std::vector<Held> calls;
        calls.swap(held_);
        for (const Held &call : calls)
            if (!handleMessage(call.message, QDBusConnection(call.connection)))
                QDBusConnection(call.connection)
                    .send(call.message.createErrorReply(QDBusError::UnknownMethod, call.message.member()));
    }

    // Whether a call changes something rather than reads it.
    static bool Acts(const QDBusMessage &message)
    {
        static const QString atspi = QStringLiteral("org.a11y.atspi.");
        const QString interface = message.interface();
        const QString member = message.member();
        if (interface == QLatin1String("org.freedesktop.DBus.Properties"))
            return member == QLatin1String("Set");
        if (!interface.startsWith(atspi))
            return false;
        const QStringView kind = QStringView(interface).mid(atspi.size());
        if (kind == QLatin1String("Action"))
            return member == QLatin1String("DoAction");
        if (kind == QLatin1String("Value") || kind == QLatin1String("EditableText"))
            return !member.startsWith(QLatin1String("Get"));
        if (kind == QLatin1String("Selection") || kind == QLatin1String("Table"))
            return member.contains(QLatin1String("Select"));
        if (kind == QLatin1String("Text"))
            return member.startsWith(QLatin1String("Set")) || member == QLatin1String("AddSelection")
                || member == QLatin1String("RemoveSelection");
        if (kind == QLatin1String("Component"))
            return member == QLatin1String("GrabFocus") || member.startsWith(QLatin1String("Set"))
                || member.startsWith(QLatin1String("ScrollTo"));
        return false;
    }

    static inline AssistiveCallHold *instance_ = nullptr;
    static inline int waits_ = 0;
    QPointer<QDBusVirtualObject> adaptor_;
    std::vector<Held> held_;
};

// During a wait, the window system keeps the player's input in its queue
// (ExcludeUserInputEvents); input that was posted as events instead is
// taken aside here and posted again once the wait is over, in its order.
// So are the calls of assistive tools that act (AssistiveCallHold).
class InputHold : public QObject {
public:
    InputHold()
    {
        AssistiveCallHold::StandIn();
        AssistiveCallHold::WaitBegins();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto &[receiver, event] : held_)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
        AssistiveCallHold::WaitEnds();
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
