// GNOME Shell and KWin, headless, each in a session of its own
// (Compositors.h).
#include "Compositors.h"

#include "ProgramUnderTest.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace realwindow {

// mutter's monitor layout as ApplyMonitorsConfig takes it: a logical
// monitor (x, y, scale, transform, primary) and the monitors in it
// (connector, mode, properties).
struct MonitorInLayout {
    QString connector;
    QString mode;
    QVariantMap properties;
};
struct LogicalMonitorLayout {
    int x = 0;
    int y = 0;
    double scale = 1.0;
    uint transform = 0;
    bool primary = true;
    QList<MonitorInLayout> monitors;
};

QDBusArgument &operator<<(QDBusArgument &out, const MonitorInLayout &monitor)
{
    out.beginStructure();
    out << monitor.connector << monitor.mode << monitor.properties;
    out.endStructure();
    return out;
}

const QDBusArgument &operator>>(const QDBusArgument &in, MonitorInLayout &monitor)
{
    in.beginStructure();
    in >> monitor.connector >> monitor.mode >> monitor.properties;
    in.endStructure();
    return in;
}

QDBusArgument &operator<<(QDBusArgument &out, const LogicalMonitorLayout &logical)
{
    out.beginStructure();
    out << logical.x << logical.y << logical.scale << logical.transform << logical.primary << logical.monitors;
    out.endStructure();
    return out;
}

// Never read back (GetCurrentState names the monitors otherwise); QtDBus
// asks for both directions.
const QDBusArgument &operator>>(const QDBusArgument &in, LogicalMonitorLayout &logical)
{
    in.beginStructure();
    in >> logical.x >> logical.y >> logical.scale >> logical.transform >> logical.primary >> logical.monitors;
    in.endStructure();
    return in;
}

} // namespace realwindow

Q_DECLARE_METATYPE(realwindow::MonitorInLayout)
Q_DECLARE_METATYPE(realwindow::LogicalMonitorLayout)

namespace realwindow {

// Quits an event loop when a D-Bus signal arrives.
class SignalArrival : public QObject {
    Q_OBJECT
public:
    explicit SignalArrival(QEventLoop &loop)
        : loop_(loop)
    {
    }

public slots:
    void arrived() { loop_.quit(); }

private:
    QEventLoop &loop_;
};

// Takes a desktop portal request's answer (org.freedesktop.portal.Request's
// Response) and quits an event loop.
class PortalResponse : public QObject {
    Q_OBJECT
public:
    explicit PortalResponse(QEventLoop &loop)
        : loop_(loop)
    {
    }

    bool answered = false;
    uint response = 2; // 0 success, 1 cancelled, 2 failed
    QVariantMap results;

public slots:
    void arrived(uint code, const QVariantMap &values)
    {
        answered = true;
        response = code;
        results = values;
        loop_.quit();
    }

private:
    QEventLoop &loop_;
};

namespace {

const QString kWaylandSocket = QStringLiteral("hanoi-desktop");

// The names QtDBus knows each connection by.
QString NewConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("hanoi-desktop-%1").arg(next++);
}

// Runs an event loop until `done` or the deadline; `done` is asked again
// whenever `wake` (connected by the caller) quits the loop.
bool RunUntil(QEventLoop &loop, const QDeadlineTimer &deadline, const std::function<bool()> &done)
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        timer.start(static_cast<int>(deadline.remainingTime()));
        loop.exec();
    }
    return true;
}

QString ReplyError(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() + QStringLiteral(": ") + reply.errorMessage()
                                                      : QString();
}

} // namespace

HeadlessDesktop::HeadlessDesktop(const DesktopSetup &setup)
    : setup_(setup)
    , busName_(NewConnectionName())
{
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

HeadlessDesktop::~HeadlessDesktop()
{
    changes_.reset();
    // The game first, then the compositor, then the buses, whose ends also
    // end the services they started (dconf, the accessibility bus).
    for (QProcess *process : {&game_, &compositor_, &systemBus_, &sessionBus_})
        StopProcess(*process);
    QDBusConnection::disconnectFromBus(busName_);
}

QString HeadlessDesktop::logPath(const QString &name) const
{
    return logs_.filePath(name + QStringLiteral(".log"));
}

QString HeadlessDesktop::shotPath()
{
    return shots_.filePath(QStringLiteral("shot-%1.png").arg(++shotsTaken_));
}

QProcessEnvironment HeadlessDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "WAYLAND_DEBUG", "XAUTHORITY", "QT_SCALE_FACTOR",
          "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_WAYLAND_DECORATION", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS",
          "DBUS_SYSTEM_BUS_ADDRESS", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "XDG_SESSION_DESKTOP",
          "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "KDE_FULL_SESSION",
          "KDE_SESSION_VERSION", "DESKTOP_SESSION", "GDK_BACKEND", "SESSION_MANAGER", "GTK_THEME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    // The menu entry starts the program by its name, from the PATH, where
    // the user who installed it into ~/.local has put its folder: GNOME
    // Shell (GIO) leaves out an entry whose program it cannot find there.
    env.insert(QStringLiteral("PATH"), QDir(home_.path()).filePath(QStringLiteral(".local/games")) + QLatin1Char(':')
                                           + env.value(QStringLiteral("PATH")));
    if (!sessionAddress_.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress_);
    if (!systemAddress_.isEmpty())
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemAddress_);
    return env;
}

testing::AssertionResult HeadlessDesktop::startLogged(QProcess &process, const QString &program,
                                                     const QStringList &arguments, const QProcessEnvironment &env,
                                                     const QString &name)
{
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home_.path());
    process.setStandardOutputFile(logPath(name));
    process.setStandardErrorFile(logPath(name), QIODevice::Append);
    process.start(program, arguments);
    if (!process.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start " << program.toStdString() << ": "
                                           << process.errorString().toStdString();
    return testing::AssertionSuccess();
}

QString HeadlessDesktop::runInSession(const QString &program, const QStringList &arguments,
                                      const QProcessEnvironment &env)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setWorkingDirectory(home_.path());
    tool.start(program, arguments);
    const bool ended = tool.waitForFinished(kDeadlineMs);
    if (ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        return {};
    tool.kill();
    tool.waitForFinished(5000);
    return program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))
        + (ended ? QStringLiteral(": exit code %1").arg(tool.exitCode()) : QStringLiteral(": did not end in time"))
        + QStringLiteral("; ") + QString::fromLocal8Bit(tool.readAllStandardError().trimmed());
}

testing::AssertionResult HeadlessDesktop::startBuses(const QString &sessionConfig, bool system)
{
    // A bus tells its address once it listens.
    const auto start = [this](QProcess &bus, const QStringList &arguments, const QString &name,
                              QString *address) -> testing::AssertionResult {
        // What the bus starts (dconf, the desktop portal and its desktop's
        // back end) finds the desktop's display, as in a session.
        QProcessEnvironment env = clientEnvironment();
        bus.setProcessEnvironment(env);
        bus.setStandardErrorFile(logPath(name));
        bus.start(QStringLiteral("dbus-daemon"), arguments + QStringList{QStringLiteral("--nofork"),
                                                                         QStringLiteral("--print-address")});
        QDeadlineTimer deadline(kDeadlineMs);
        while (!bus.canReadLine() && bus.state() != QProcess::NotRunning && !deadline.hasExpired())
            bus.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        *address = QString::fromLocal8Bit(bus.readLine().trimmed());
        if (address->isEmpty())
            return testing::AssertionFailure() << "the " << name.toStdString() << " bus did not start: " << log();
        return testing::AssertionSuccess();
    };
    if (system) {
        // The system bus GNOME Shell insists on, its services left out.
        if (testing::AssertionResult started =
                start(systemBus_,
                      {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                       QStringLiteral("--address=unix:path=") + QDir(runtime_.path()).filePath(QStringLiteral("system_bus"))},
                      QStringLiteral("system-bus"), &systemAddress_);
            !started)
            return started;
    }
    const QStringList sessionArguments{
        sessionConfig.isEmpty() ? QStringLiteral("--session") : QStringLiteral("--config-file=") + sessionConfig,
        QStringLiteral("--address=unix:path=") + QDir(runtime_.path()).filePath(QStringLiteral("bus"))};
    if (testing::AssertionResult started = start(sessionBus_, sessionArguments, QStringLiteral("session-bus"),
                                                 &sessionAddress_);
        !started)
        return started;
    bus_ = QDBusConnection::connectToBus(sessionAddress_, busName_);
    if (!bus_.isConnected())
        return testing::AssertionFailure() << "cannot connect to the session bus at " << sessionAddress_.toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult HeadlessDesktop::waitForBusName(const QString &name)
{
    QEventLoop loop;
    QDBusServiceWatcher watcher(name, bus_, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QObject::connect(&compositor_, &QProcess::finished, &loop, &QEventLoop::quit);
    const bool owned = RunUntil(loop, QDeadlineTimer(kDeadlineMs), [&] {
        return compositor_.state() == QProcess::NotRunning || bus_.interface()->isServiceRegistered(name).value();
    });
    if (!owned || compositor_.state() == QProcess::NotRunning)
        return testing::AssertionFailure() << "no " << name.toStdString() << " on the session bus; " << log();
    return testing::AssertionSuccess();
}

testing::AssertionResult HeadlessDesktop::waitForSocket(const QString &name)
{
    ChangeWatch made;
    made.watchFolder(runtime_.path());
    made.watchProcess(compositor_.processId());
    const QString path = QDir(runtime_.path()).filePath(name);
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!QFile::exists(path)) {
        if (compositor_.state() == QProcess::NotRunning || !made.wait(deadline))
            return testing::AssertionFailure() << "the compositor made no socket " << name.toStdString() << "; "
                                               << log();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult HeadlessDesktop::installForUser()
{
    const QString problem = runInSession(QStringLiteral(HANOI_CMAKE_COMMAND),
                                         {QStringLiteral("--install"), QStringLiteral(HANOI_BUILD_DIR),
                                          QStringLiteral("--prefix"), QDir(home_.path()).filePath(QStringLiteral(".local"))},
                                         environment());
    if (!problem.isEmpty())
        return testing::AssertionFailure() << problem.toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult HeadlessDesktop::startGame()
{
    QProcessEnvironment env = clientEnvironment();
    if (setup_.xwayland) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        // Every request the game makes and every event it gets, as a line
        // of its log: the watched folder then wakes a wait at each picture
        // it commits and each the compositor has shown.
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    }
    // In the sanitizer build, full stacks for the leaks that Qt's Wayland
    // plugin and Mesa leave when the program ends by itself, which the leak
    // suppressions name by frames the fast unwinder does not reach.
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":fast_unwind_on_malloc=0"));
    if (testing::AssertionResult started = startLogged(game_, ProgramPath(), {}, env, QStringLiteral("game"));
        !started)
        return started;
    changes_ = std::make_unique<ChangeWatch>(setup_.xwayland ? env.value(QStringLiteral("DISPLAY")) : QString());
    changes_->watchFolder(logs_.path());
    changes_->watchProcess(game_.processId());
    return testing::AssertionSuccess();
}

int HeadlessDesktop::waitForGameEnd(int deadlineMs)
{
    if (!WaitForProcessEnd(game_.processId(), deadlineMs))
        return -1;
    game_.waitForFinished(kDeadlineMs);
    return game_.exitStatus() == QProcess::NormalExit ? game_.exitCode() : -1;
}

QString HeadlessDesktop::gameLog() const
{
    QFile file(logPath(QStringLiteral("game")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

std::string HeadlessDesktop::log() const
{
    QString text;
    for (const QString &name : {compositorLog_, QStringLiteral("game")}) {
        QFile file(logPath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray content = file.readAll();
        // The end says what went wrong; the Wayland traffic before it is long.
        if (content.size() > 6000)
            content = "..." + content.right(6000);
        text += QStringLiteral("\n--- %1:\n").arg(name) + QString::fromLocal8Bit(content);
    }
    return text.toStdString();
}

testing::AssertionResult HeadlessDesktop::showOverview(bool)
{
    return testing::AssertionFailure() << "this desktop has no overview";
}

testing::AssertionResult HeadlessDesktop::click(QPoint at)
{
    if (testing::AssertionResult moved = movePointer(at); !moved)
        return moved;
    if (testing::AssertionResult down = pressButton(true); !down)
        return down;
    return pressButton(false);
}

testing::AssertionResult HeadlessDesktop::doubleClick(QPoint at)
{
    if (testing::AssertionResult first = click(at); !first)
        return first;
    if (testing::AssertionResult down = pressButton(true); !down)
        return down;
    return pressButton(false);
}

testing::AssertionResult HeadlessDesktop::pressKey(int code)
{
    return pressKeys({code});
}

testing::AssertionResult HeadlessDesktop::pressKeys(const std::vector<int> &codes)
{
    for (const int code : codes)
        if (testing::AssertionResult down = sendKey(code, true); !down)
            return down;
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        if (testing::AssertionResult up = sendKey(*code, false); !up)
            return up;
    return testing::AssertionSuccess();
}

namespace {

// GNOME Shell, headless, with one virtual monitor; the game on its Wayland
// display or on its Xwayland.
class GnomeShellDesktop : public HeadlessDesktop {
public:
    explicit GnomeShellDesktop(const DesktopSetup &setup)
        : HeadlessDesktop(setup)
    {
        compositorLog_ = QStringLiteral("gnome-shell");
    }

    ~GnomeShellDesktop() override { StopProcess(xsettings_); }

    testing::AssertionResult start() override
    {
        if (testing::AssertionResult buses = startBuses(portalMaskedConfig(), true); !buses)
            return buses;
        // The settings a session would have, in the session's own dconf
        // database: the pointer's trip to the top-left corner (where input
        // starts from) opens no overview; nothing moves by an animation;
        // no notification covers the window; nothing locks the screen.
        const bool fractional = setup().scale != std::floor(setup().scale);
        const QList<QStringList> settings{
            {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-hot-corners"), QStringLiteral("false")},
            {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), QStringLiteral("false")},
            {QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners"), QStringLiteral("false")},
            {QStringLiteral("org.gnome.desktop.screensaver"), QStringLiteral("lock-enabled"), QStringLiteral("false")},
            {QStringLiteral("org.gnome.desktop.session"), QStringLiteral("idle-delay"), QStringLiteral("uint32 0")},
            // Fractional scales need the monitors' framebuffers scaled.
            {QStringLiteral("org.gnome.mutter"), QStringLiteral("experimental-features"),
             fractional ? QStringLiteral("['scale-monitor-framebuffer']") : QStringLiteral("@as []")}};
        for (const QStringList &setting : settings)
            if (const QString problem = runInSession(QStringLiteral("gsettings"), QStringList{QStringLiteral("set")} + setting,
                                                     environment());
                !problem.isEmpty())
                return testing::AssertionFailure() << problem.toStdString();

        const QStringList arguments{QStringLiteral("--headless"),
                                    QStringLiteral("--wayland"),
                                    QStringLiteral("--wayland-display"),
                                    kWaylandSocket,
                                    QStringLiteral("--virtual-monitor"),
                                    QStringLiteral("%1x%2").arg(setup().output.width()).arg(setup().output.height())};
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        if (testing::AssertionResult started =
                startLogged(compositor(), QStringLiteral("gnome-shell"), arguments, env, compositorLog_);
            !started)
            return started;
        for (const QString &name : {QStringLiteral("org.gnome.Shell"), QStringLiteral("org.gnome.Mutter.DisplayConfig"),
                                    QStringLiteral("org.gnome.Mutter.RemoteDesktop")})
            if (testing::AssertionResult owned = waitForBusName(name); !owned)
                return owned;
        if (testing::AssertionResult socket = waitForSocket(kWaylandSocket); !socket)
            return socket;
        if (testing::AssertionResult left = leaveOverview(); !left)
            return left;
        if (testing::AssertionResult scaled = applyScale(fractional); !scaled)
            return scaled;
        if (testing::AssertionResult x = findXwayland(); !x)
            return x;
        if (testing::AssertionResult allowed = allowScreenshots(); !allowed)
            return allowed;
        return startRemoteDesktop();
    }

    QImage shot(QString *error) override
    {
        // GNOME Shell takes screenshots only for the programs it names:
        // gnome-screenshot up to GNOME 48, from 49 on the desktop portal's
        // GNOME back end alone (and its settings daemon's media keys).
        if (majorVersion() >= 49)
            return portalShot(error);
        const QString path = shotPath();
        QProcessEnvironment env = clientEnvironment();
        env.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
        if (const QString problem = runInSession(QStringLiteral("gnome-screenshot"), {QStringLiteral("-f"), path}, env);
            !problem.isEmpty()) {
            *error = problem;
            return {};
        }
        QImage image(path);
        QFile::remove(path);
        if (image.isNull())
            *error = QStringLiteral("gnome-screenshot wrote no image");
        return image.convertToFormat(QImage::Format_RGB32);
    }

    testing::AssertionResult movePointer(QPoint at) override
    {
        // mutter moves the pointer by logical pixels (the output's device
        // pixels divided by its scale) and stops it at the output's edges:
        // the first move goes by way of the top-left corner, each later one
        // from where the last left it.
        if (!pointer_) {
            if (testing::AssertionResult corner =
                    notify(QStringLiteral("NotifyPointerMotionRelative"), {-100000.0, -100000.0});
                !corner)
                return corner;
            pointer_ = QPoint(0, 0);
        }
        const QPointF by = QPointF(at - *pointer_) / setup().scale;
        pointer_ = at;
        return notify(QStringLiteral("NotifyPointerMotionRelative"), {by.x(), by.y()});
    }

    testing::AssertionResult pressButton(bool pressed) override
    {
        return notify(QStringLiteral("NotifyPointerButton"), {kButtonLeft, pressed});
    }

    testing::AssertionResult sendKey(int code, bool pressed) override
    {
        return notify(QStringLiteral("NotifyKeyboardKeycode"), {static_cast<uint>(code), pressed});
    }

    QString version() const override
    {
        QProcess shell;
        shell.start(QStringLiteral("gnome-shell"), {QStringLiteral("--version")});
        shell.waitForFinished(kDeadlineMs);
        return QString::fromLocal8Bit(shell.readAllStandardOutput().trimmed());
    }

protected:
    QProcessEnvironment clientEnvironment() const override
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kWaylandSocket);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        if (!xDisplay_.isEmpty()) {
            env.insert(QStringLiteral("DISPLAY"), xDisplay_);
            env.insert(QStringLiteral("XAUTHORITY"), xAuthority_);
        }
        return env;
    }

private:
    int majorVersion()
    {
        if (version_.isEmpty())
            version_ = version();
        const QRegularExpressionMatch major = QRegularExpression(QStringLiteral("(\\d+)\\.")).match(version_);
        return major.hasMatch() ? major.captured(1).toInt() : 0;
    }

    // Where screenshots come through the desktop portal (GNOME 49 and
    // later), the session's own programs may take them without being asked,
    // as the user allows it in GNOME's settings: the portal's permission
    // store says yes for the programs outside a sandbox (the empty app id).
    testing::AssertionResult allowScreenshots()
    {
        if (majorVersion() < 49 || !setup().portal)
            return testing::AssertionSuccess();
        const QDBusMessage set = call("org.freedesktop.impl.portal.PermissionStore",
                                      QStringLiteral("/org/freedesktop/impl/portal/PermissionStore"),
                                      QStringLiteral("org.freedesktop.impl.portal.PermissionStore"),
                                      QStringLiteral("SetPermission"),
                                      {QStringLiteral("screenshot"), true, QStringLiteral("screenshot"), QString(),
                                       QStringList{QStringLiteral("yes")}});
        if (const QString error = ReplyError(set); !error.isEmpty())
            return testing::AssertionFailure() << "the portal's permission to take screenshots: " << error.toStdString();
        return testing::AssertionSuccess();
    }

    // A screenshot through the desktop portal, without asking the user (a
    // program of the session's own): the portal answers on a request
    // object whose path the call's token names, with the picture's file.
    QImage portalShot(QString *error)
    {
        const QString token = QStringLiteral("hanoi%1").arg(++portalRequests_);
        const QString sender = bus().baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        QEventLoop loop;
        PortalResponse answer(loop);
        bus().connect(QString(), request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                      &answer, SLOT(arrived(uint, QVariantMap)));
        QDBusMessage screenshot = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
        screenshot.setArguments({QString(), QVariantMap{{QStringLiteral("handle_token"), token},
                                                        {QStringLiteral("interactive"), false}}});
        const QDBusMessage asked = bus().call(screenshot, QDBus::Block, kDeadlineMs);
        if (const QString problem = ReplyError(asked); !problem.isEmpty()) {
            *error = QStringLiteral("the portal's Screenshot: ") + problem;
            return {};
        }
        RunUntil(loop, QDeadlineTimer(kDeadlineMs), [&] { return answer.answered; });
        bus().disconnect(QString(), request, QStringLiteral("org.freedesktop.portal.Request"),
                         QStringLiteral("Response"), &answer, SLOT(arrived(uint, QVariantMap)));
        const QString file = QUrl(answer.results.value(QStringLiteral("uri")).toString()).toLocalFile();
        if (!answer.answered || answer.response != 0 || file.isEmpty()) {
            *error = QStringLiteral("the portal took no screenshot (answer %1)").arg(answer.answered ? answer.response : -1);
            return {};
        }
        QImage image(file);
        QFile::remove(file);
        if (image.isNull())
            *error = QStringLiteral("the portal's screenshot is no image: ") + file;
        return image.convertToFormat(QImage::Format_RGB32);
    }

    QDBusMessage call(const char *service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QString::fromLatin1(service), path, interface, method);
        message.setArguments(arguments);
        return bus().call(message, QDBus::Block, kDeadlineMs);
    }

    testing::AssertionResult notify(const QString &method, const QVariantList &arguments)
    {
        const QDBusMessage reply = call(kRemoteDesktop, remoteSession_,
                                        QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), method, arguments);
        if (const QString error = ReplyError(reply); !error.isEmpty())
            return testing::AssertionFailure() << method.toStdString() << ": " << error.toStdString();
        return testing::AssertionSuccess();
    }

    // The session bus's configuration where the desktop portal is not to
    // start: the session's own, with the portal's service put first and
    // made one that fails at once, as on a system without the portal.
    QString portalMaskedConfig()
    {
        if (setup().portal)
            return {};
        const QDir home(homePath());
        home.mkpath(QStringLiteral("no-portal"));
        QFile service(home.filePath(QStringLiteral("no-portal/org.freedesktop.portal.Desktop.service")));
        QFile config(home.filePath(QStringLiteral("session-without-portal.conf")));
        if (!service.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly))
            return {};
        service.write("[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/bin/false\n");
        config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
                                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                    "<busconfig>\n  <servicedir>%1</servicedir>\n"
                                    "  <include>/usr/share/dbus-1/session.conf</include>\n</busconfig>\n")
                         .arg(home.filePath(QStringLiteral("no-portal")))
                         .toUtf8());
        return config.fileName();
    }

public:
    // GNOME Shell 49 and later take screenshots only for the desktop portal.
    bool takesScreenshots() override { return setup().portal || majorVersion() < 49; }

    QString whyNoScreenshots() const override
    {
        return QStringLiteral("%1 takes screenshots only for the desktop portal, which this session has not")
            .arg(version_);
    }

    testing::AssertionResult showOverview(bool shown) override
    {
        const QDBusMessage set = call(kShell, kShellPath, kProperties, QStringLiteral("Set"),
                                      {QString::fromLatin1(kShell), QStringLiteral("OverviewActive"),
                                       QVariant::fromValue(QDBusVariant(shown))});
        if (const QString error = ReplyError(set); !error.isEmpty())
            return testing::AssertionFailure() << "cannot show or leave the overview: " << error.toStdString();
        return waitForOverview(shown);
    }

private:
    static constexpr const char *kShell = "org.gnome.Shell";
    static constexpr const char *kDisplayConfig = "org.gnome.Mutter.DisplayConfig";
    static constexpr const char *kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
    inline static const QString kShellPath = QStringLiteral("/org/gnome/Shell");
    inline static const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

    // Sleeps until the overview is shown or not, as GNOME Shell's property
    // tells (and its change signals wake the wait).
    testing::AssertionResult waitForOverview(bool shown)
    {
        QEventLoop loop;
        SignalArrival arrival(loop);
        bus().connect(QString::fromLatin1(kShell), kShellPath, kProperties, QStringLiteral("PropertiesChanged"),
                      &arrival, SLOT(arrived()));
        const auto inState = [&] {
            const QDBusMessage active = call(kShell, kShellPath, kProperties, QStringLiteral("Get"),
                                             {QString::fromLatin1(kShell), QStringLiteral("OverviewActive")});
            return !active.arguments().isEmpty()
                && active.arguments().front().value<QDBusVariant>().variant().toBool() == shown;
        };
        const bool reached = RunUntil(loop, QDeadlineTimer(kDeadlineMs), inState);
        bus().disconnect(QString::fromLatin1(kShell), kShellPath, kProperties, QStringLiteral("PropertiesChanged"),
                         &arrival, SLOT(arrived()));
        if (!reached)
            return testing::AssertionFailure() << (shown ? "no overview" : "the overview stays");
        return testing::AssertionSuccess();
    }

    // GNOME Shell shows the overview once it has started; a session the user
    // has logged in to shows the desktop once the overview is left. So the
    // overview is waited for, then left.
    testing::AssertionResult leaveOverview()
    {
        if (testing::AssertionResult shown = waitForOverview(true); !shown)
            return testing::AssertionFailure() << "GNOME Shell shows no overview after its start";
        return showOverview(false);
    }

    // The virtual monitor at the setup's scale: in mutter's physical layout
    // at a whole-number scale (GNOME's default), in its logical layout at a
    // fractional one.
    testing::AssertionResult applyScale(bool fractional)
    {
        const QString path = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
        const QString interface = QString::fromLatin1(kDisplayConfig);
        uint serial = 0;
        QString connector;
        QString mode;
        double current = 0;
        const auto readState = [&]() -> QString {
            const QDBusMessage state = call(kDisplayConfig, path, interface, QStringLiteral("GetCurrentState"));
            if (const QString error = ReplyError(state); !error.isEmpty())
                return error;
            const QVariantList values = state.arguments();
            serial = values.value(0).toUInt();
            // a((ssss)a(siiddada{sv})a{sv}): the monitors and their modes.
            const QDBusArgument monitors = values.value(1).value<QDBusArgument>();
            monitors.beginArray();
            while (!monitors.atEnd()) {
                monitors.beginStructure();
                monitors.beginStructure();
                QString vendor, product, serialNumber;
                monitors >> connector >> vendor >> product >> serialNumber;
                monitors.endStructure();
                monitors.beginArray();
                while (!monitors.atEnd()) {
                    QString id;
                    int width = 0, height = 0;
                    double rate = 0, preferredScale = 0;
                    QList<double> scales;
                    QVariantMap modeProperties;
                    monitors.beginStructure();
                    monitors >> id >> width >> height >> rate >> preferredScale >> scales >> modeProperties;
                    monitors.endStructure();
                    if (modeProperties.value(QStringLiteral("is-current")).toBool())
                        mode = id;
                }
                monitors.endArray();
                QVariantMap monitorProperties;
                monitors >> monitorProperties;
                monitors.endStructure();
            }
            monitors.endArray();
            // a(iiduba(ssss)a{sv}): the logical monitors, the first one's scale.
            const QDBusArgument logical = values.value(2).value<QDBusArgument>();
            logical.beginArray();
            bool first = true;
            while (!logical.atEnd()) {
                int x = 0, y = 0;
                double scale = 0;
                uint transform = 0;
                bool primary = false;
                logical.beginStructure();
                logical >> x >> y >> scale >> transform >> primary;
                logical.beginArray();
                while (!logical.atEnd()) {
                    QString monitorIds[4]; // connector, vendor, product, serial
                    logical.beginStructure();
                    logical >> monitorIds[0] >> monitorIds[1] >> monitorIds[2] >> monitorIds[3];
                    logical.endStructure();
                }
                logical.endArray();
                QVariantMap logicalProperties;
                logical >> logicalProperties;
                logical.endStructure();
                if (first)
                    current = scale;
                first = false;
            }
            logical.endArray();
            return {};
        };
        if (const QString error = readState(); !error.isEmpty())
            return testing::AssertionFailure() << "GetCurrentState: " << error.toStdString();
        if (std::abs(current - setup().scale) < 1e-6)
            return testing::AssertionSuccess();
        LogicalMonitorLayout layout;
        layout.scale = setup().scale;
        layout.monitors = {{connector, mode, {}}};
        QVariantMap properties;
        if (fractional)
            properties.insert(QStringLiteral("layout-mode"), QVariant::fromValue(uint(1)));
        // Method 1: applied for the session, not stored.
        const QDBusMessage applied = call(kDisplayConfig, path, interface, QStringLiteral("ApplyMonitorsConfig"),
                                          {serial, uint(1), QVariant::fromValue(QList<LogicalMonitorLayout>{layout}),
                                           properties});
        if (const QString error = ReplyError(applied); !error.isEmpty())
            return testing::AssertionFailure() << "ApplyMonitorsConfig at " << setup().scale << ": "
                                               << error.toStdString();
        // mutter has applied the layout when it answers.
        if (const QString error = readState(); !error.isEmpty() || std::abs(current - setup().scale) > 1e-6)
            return testing::AssertionFailure() << "the monitor is at scale " << current << ", not " << setup().scale;
        return testing::AssertionSuccess();
    }

    // mutter's Xwayland: the display it chose (it takes the first free one
    // and says so) and the authority file it made in the runtime folder.
    testing::AssertionResult findXwayland()
    {
        if (!setup().xwayland)
            return testing::AssertionSuccess();
        QFile shellLog(logPath(compositorLog_));
        if (!shellLog.open(QIODevice::ReadOnly))
            return testing::AssertionFailure() << "cannot read GNOME Shell's log";
        static const QRegularExpression chosen(QStringLiteral("Using public X11 display (:\\d+)"));
        const QRegularExpressionMatch match = chosen.match(QString::fromLocal8Bit(shellLog.readAll()));
        const QStringList authorities =
            QDir(runtimePath()).entryList({QStringLiteral(".mutter-Xwaylandauth.*")}, QDir::Files | QDir::Hidden);
        if (!match.hasMatch() || authorities.isEmpty())
            return testing::AssertionFailure() << "GNOME Shell names no Xwayland display; " << log();
        xDisplay_ = match.captured(1);
        xAuthority_ = QDir(runtimePath()).filePath(authorities.front());
        // The test's own looks at the display (its damage) need the key.
        qputenv("XAUTHORITY", xAuthority_.toLocal8Bit());
        // GNOME's settings daemon for X11 programs, as a session starts it
        // with Xwayland: the DPI (and so the scale) and the title bars'
        // buttons it sets for them (XSETTINGS, Xft.dpi).
        if (testing::AssertionResult started =
                startLogged(xsettings_, QStringLiteral(HANOI_GSD_XSETTINGS), {}, clientEnvironment(),
                            QStringLiteral("gsd-xsettings"));
            !started)
            return started;
        return waitForBusName(QStringLiteral("org.gnome.SettingsDaemon.XSettings"));
        return testing::AssertionSuccess();
    }

    // A remote desktop session of mutter's, without a screen cast: input
    // alone. It lives as long as our connection to the bus.
    testing::AssertionResult startRemoteDesktop()
    {
        const QDBusMessage created = call(kRemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                          QString::fromLatin1(kRemoteDesktop), QStringLiteral("CreateSession"));
        if (const QString error = ReplyError(created); !error.isEmpty())
            return testing::AssertionFailure() << "CreateSession: " << error.toStdString();
        remoteSession_ = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage started = call(kRemoteDesktop, remoteSession_,
                                          QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), QStringLiteral("Start"));
        if (const QString error = ReplyError(started); !error.isEmpty())
            return testing::AssertionFailure() << "remote desktop session: " << error.toStdString();
        // mutter makes the session's pointer and keyboard when they are
        // first used, and a program connected before learns of them only
        // then, too late for that first event: they are made now, before
        // the game, by a move and a press of Shift, which nothing heeds.
        if (testing::AssertionResult moved = movePointer(QPoint(0, setup().output.height() - 1)); !moved)
            return moved;
        return pressKey(kKeyLeftShift);
    }

    QString xDisplay_;
    QString xAuthority_;
    QProcess xsettings_; // GNOME's settings daemon for X11 programs
    QString remoteSession_;
    QString version_;        // "GNOME Shell 48.7"
    int portalRequests_ = 0;
    std::optional<QPoint> pointer_; // where the last move left the pointer
};

// A Wayland connection of our own to KWin, which offers fake input
// (org_kde_kwin_fake_input) to a client it lets: one started with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS in KWin's environment, here.
class FakeInput {
public:
    ~FakeInput()
    {
        if (input_)
            org_kde_kwin_fake_input_destroy(input_);
        if (registry_)
            wl_registry_destroy(registry_);
        if (display_)
            wl_display_disconnect(display_);
    }

    testing::AssertionResult connect(const QString &socketPath)
    {
        display_ = wl_display_connect(QFile::encodeName(socketPath).constData());
        if (!display_)
            return testing::AssertionFailure() << "cannot connect to " << socketPath.toStdString();
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &kListener, this);
        wl_display_roundtrip(display_);
        if (!input_)
            return testing::AssertionFailure() << "KWin offers no org_kde_kwin_fake_input";
        org_kde_kwin_fake_input_authenticate(input_, "hanoi tests", "drives the game under test");
        return sync();
    }

    // At logical pixels of the compositor's space.
    testing::AssertionResult moveTo(QPointF at)
    {
        org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(at.x()),
                                                        wl_fixed_from_double(at.y()));
        return sync();
    }

    testing::AssertionResult button(int code, bool pressed)
    {
        org_kde_kwin_fake_input_button(input_, static_cast<uint32_t>(code), pressed ? 1 : 0);
        return sync();
    }

    testing::AssertionResult key(int code, bool pressed)
    {
        org_kde_kwin_fake_input_keyboard_key(input_, static_cast<uint32_t>(code), pressed ? 1 : 0);
        return sync();
    }

private:
    // A round trip: KWin has handled every request when it answers.
    testing::AssertionResult sync()
    {
        if (wl_display_roundtrip(display_) < 0)
            return testing::AssertionFailure() << "the connection to KWin broke";
        return testing::AssertionSuccess();
    }

    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
    {
        auto *self = static_cast<FakeInput *>(data);
        if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0)
            self->input_ = static_cast<org_kde_kwin_fake_input *>(wl_registry_bind(
                registry, name, &org_kde_kwin_fake_input_interface, std::min<uint32_t>(version, 4)));
    }
    static void globalRemove(void *, wl_registry *, uint32_t) {}
    static constexpr wl_registry_listener kListener = {global, globalRemove};

    wl_display *display_ = nullptr;
    wl_registry *registry_ = nullptr;
    org_kde_kwin_fake_input *input_ = nullptr;
};

// KWin on its virtual back end, one output; the game on its Wayland
// display.
class KwinDesktop : public HeadlessDesktop {
public:
    explicit KwinDesktop(const DesktopSetup &setup)
        : HeadlessDesktop(setup)
    {
        compositorLog_ = QStringLiteral("kwin");
    }

    testing::AssertionResult start() override
    {
        // No animation (a window's opening zoom), as a setting of the
        // session's own.
        const QDir home(homePath());
        home.mkpath(QStringLiteral(".config"));
        QFile globals(home.filePath(QStringLiteral(".config/kdeglobals")));
        if (!globals.open(QIODevice::WriteOnly) || globals.write("[KDE]\nAnimationDurationFactor=0\n") < 0)
            return testing::AssertionFailure() << "cannot write " << globals.fileName().toStdString();
        globals.close();
        // /usr/bin/kwin_wayland carries a file capability that a process
        // without it may not take up ("Operation not permitted"); a copy
        // carries none. It keeps its name, by which KWin finds its own files.
        home.mkpath(QStringLiteral("bin"));
        const QString program = home.filePath(QStringLiteral("bin/kwin_wayland"));
        if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), program))
            return testing::AssertionFailure() << "cannot copy kwin_wayland";
        version_ = version();
        const bool six = majorVersion() >= 6;
        if (testing::AssertionResult buses = startBuses({}, false); !buses)
            return buses;
        QProcessEnvironment env = environment();
        // Screenshots and fake input (and, on KWin 6, its output settings)
        // for a client KWin does not know.
        env.insert(QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
        env.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
        // The virtual output's size: KWin 5 takes it in logical pixels with
        // the scale, KWin 6 in device pixels and ignores the scale, which
        // its output settings (kscreen-doctor) then set.
        const double divisor = six ? 1.0 : setup().scale;
        QStringList arguments{QStringLiteral("--virtual"),
                              QStringLiteral("--width"),
                              QString::number(std::lround(setup().output.width() / divisor)),
                              QStringLiteral("--height"),
                              QString::number(std::lround(setup().output.height() / divisor)),
                              QStringLiteral("--socket"),
                              kWaylandSocket,
                              QStringLiteral("--no-lockscreen")};
        if (!six)
            arguments << QStringLiteral("--scale") << QString::number(setup().scale);
        if (testing::AssertionResult started = startLogged(compositor(), program, arguments, env, compositorLog_);
            !started)
            return started;
        if (testing::AssertionResult socket = waitForSocket(kWaylandSocket); !socket)
            return socket;
        if (testing::AssertionResult owned = waitForBusName(QStringLiteral("org.kde.KWin")); !owned)
            return owned;
        if (six && setup().scale != 1.0) {
            // kscreen-doctor answers once KWin has applied the setting.
            if (const QString problem = runInSession(
                    QStringLiteral("kscreen-doctor"),
                    {QStringLiteral("output.%1.scale.%2").arg(outputName(), QString::number(setup().scale))},
                    clientEnvironment());
                !problem.isEmpty())
                return testing::AssertionFailure() << problem.toStdString();
        }
        // KWin 6's screenshots come from an effect of their own, loaded
        // once it composites (with OpenGL only).
        if (six && takesScreenshots())
            if (testing::AssertionResult owned = waitForBusName(QStringLiteral("org.kde.KWin.ScreenShot2")); !owned)
                return owned;
        return input_.connect(QDir(runtimePath()).filePath(kWaylandSocket));
    }

    // KWin takes screenshots only where it composites with OpenGL; KWin
    // 6's virtual back end composites with QPainter on a machine without a
    // DRM render node.
    bool takesScreenshots() override
    {
        QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Compositor"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get.setArguments({QStringLiteral("org.kde.kwin.Compositing"), QStringLiteral("compositingType")});
        const QDBusMessage reply = bus().call(get, QDBus::Block, kDeadlineMs);
        compositing_ = reply.arguments().isEmpty()
            ? QString()
            : reply.arguments().front().value<QDBusVariant>().variant().toString();
        return compositing_.startsWith(QLatin1String("gl"));
    }

    QString whyNoScreenshots() const override
    {
        return QStringLiteral("%1 composites with %2 here (no DRM render node), and takes screenshots only when it "
                              "composites with OpenGL")
            .arg(version_, compositing_);
    }

    QImage shot(QString *error) override
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            *error = QStringLiteral("no pipe");
            return {};
        }
        QDBusMessage reply;
        {
            // KWin 6's effect has a bus name of its own.
            QDBusMessage message = QDBusMessage::createMethodCall(
                majorVersion() >= 6 ? QStringLiteral("org.kde.KWin.ScreenShot2") : QStringLiteral("org.kde.KWin"),
                QStringLiteral("/org/kde/KWin/ScreenShot2"),
                QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureActiveScreen"));
            // The output's device pixels, not its logical ones.
            message.setArguments({QVariantMap{{QStringLiteral("native-resolution"), true}},
                                  QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]))});
            reply = bus().call(message, QDBus::Block, kDeadlineMs);
        }
        // The message held a copy of the pipe's end; KWin holds its own.
        ::close(pipe[1]);
        const QVariantMap result = qdbus_cast<QVariantMap>(reply.arguments().value(0));
        const int width = result.value(QStringLiteral("width")).toInt();
        const int height = result.value(QStringLiteral("height")).toInt();
        const int stride = result.value(QStringLiteral("stride")).toInt();
        const auto format = static_cast<QImage::Format>(result.value(QStringLiteral("format")).toInt());
        const qsizetype bytes = qsizetype(stride) * height;
        QByteArray data;
        if (const QString problem = ReplyError(reply); !problem.isEmpty()) {
            *error = QStringLiteral("CaptureActiveScreen: ") + problem;
        } else if (width <= 0 || height <= 0) {
            *error = QStringLiteral("KWin's picture has no size");
        } else {
            // KWin writes the picture once it has drawn the output.
            const QDeadlineTimer deadline(kDeadlineMs);
            pollfd readable{pipe[0], POLLIN, 0};
            data.resize(bytes);
            qsizetype got = 0;
            while (got < bytes) {
                if (::poll(&readable, 1, static_cast<int>(deadline.remainingTime())) != 1) {
                    *error = QStringLiteral("KWin wrote %1 of %2 bytes of its picture in time").arg(got).arg(bytes);
                    break;
                }
                const ssize_t read = ::read(pipe[0], data.data() + got, static_cast<size_t>(bytes - got));
                if (read <= 0) {
                    *error = QStringLiteral("KWin's picture ended after %1 of %2 bytes").arg(got).arg(bytes);
                    break;
                }
                got += read;
            }
        }
        ::close(pipe[0]);
        if (!error->isEmpty())
            return {};
        const QImage picture(reinterpret_cast<const uchar *>(data.constData()), width, height, stride, format);
        return picture.convertToFormat(QImage::Format_RGB32);
    }

    // KWin's space is in logical pixels.
    testing::AssertionResult movePointer(QPoint at) override { return input_.moveTo(QPointF(at) / setup().scale); }

    testing::AssertionResult pressButton(bool pressed) override { return input_.button(kButtonLeft, pressed); }

    testing::AssertionResult sendKey(int code, bool pressed) override { return input_.key(code, pressed); }

    QString version() const override
    {
        QProcess kwin;
        kwin.start(QDir(homePath()).filePath(QStringLiteral("bin/kwin_wayland")), {QStringLiteral("--version")});
        kwin.waitForFinished(kDeadlineMs);
        return QString::fromLocal8Bit(kwin.readAllStandardOutput().trimmed());
    }

protected:
    QProcessEnvironment clientEnvironment() const override
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kWaylandSocket);
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        // What a Plasma session tells its programs (KWin itself crashes at
        // start with them on KWin 6, so only its clients get them).
        env.insert(QStringLiteral("KDE_FULL_SESSION"), QStringLiteral("true"));
        env.insert(QStringLiteral("KDE_SESSION_VERSION"), QString::number(majorVersion()));
        return env;
    }

private:
    int majorVersion() const
    {
        const QRegularExpressionMatch major = QRegularExpression(QStringLiteral("(\\d+)\\.")).match(version_);
        return major.hasMatch() ? major.captured(1).toInt() : 5;
    }

    // The name of the virtual output, as KWin's output settings list it.
    QString outputName()
    {
        QProcess doctor;
        doctor.setProcessEnvironment(clientEnvironment());
        doctor.start(QStringLiteral("kscreen-doctor"), {QStringLiteral("--outputs")});
        doctor.waitForFinished(kDeadlineMs);
        static const QRegularExpression output(QStringLiteral("Output: \\S*\\s*\\d+ (\\S+)"));
        const QRegularExpressionMatch match =
            output.match(QString::fromLocal8Bit(doctor.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\x1b\\[[0-9;]*m"))));
        return match.hasMatch() ? match.captured(1) : QStringLiteral("Virtual-0");
    }

    FakeInput input_;
    QString version_;     // "kwin 5.27.5"
    QString compositing_; // KWin's compositing type: "gl2", "qpainter"
};

} // namespace

std::unique_ptr<HeadlessDesktop> HeadlessDesktop::make(const DesktopSetup &setup)
{
    qDBusRegisterMetaType<MonitorInLayout>();
    qDBusRegisterMetaType<QList<MonitorInLayout>>();
    qDBusRegisterMetaType<LogicalMonitorLayout>();
    qDBusRegisterMetaType<QList<LogicalMonitorLayout>>();
    if (setup.shell == DesktopShell::Kwin)
        return std::make_unique<KwinDesktop>(setup);
    return std::make_unique<GnomeShellDesktop>(setup);
}

} // namespace realwindow

#include "Compositors.moc"
