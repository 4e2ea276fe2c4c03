#include "WaylandDesktops.h"

#include "Desktop.h"
#include "ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace realwindow {

WaylandDesktop::WaylandDesktop(const QString &compositorName, const QString &socket)
    : compositorName_(compositorName)
    , socket_(socket)
    , requestedSocket_(socket)
{
}

WaylandDesktop::~WaylandDesktop()
{
    for (QProcess *process : {&game_, &compositor_})
        StopProcess(*process);
}

testing::AssertionResult WaylandDesktop::start()
{
    if (testing::AssertionResult started = startCompositor(); !started)
        return started;
    return startGame();
}

bool WaylandDesktop::compositorRunning() const
{
    return compositor_.state() != QProcess::NotRunning && !EndOfChild(compositor_.processId()).ended;
}

std::string WaylandDesktop::log() const
{
    QString text;
    for (const QString &name : {compositorName_ + QStringLiteral(".log"), QStringLiteral("game.log")}) {
        QFile file(files_.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(file.readAll());
    }
    return text.toStdString();
}

QProcessEnvironment WaylandDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    if (!socket_.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
    else
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("SWAYSOCK"));
    return env;
}

QString WaylandDesktop::madeSocket() const
{
    if (!requestedSocket_.isEmpty())
        return QFile::exists(QDir(runtime_.path()).filePath(requestedSocket_)) ? requestedSocket_ : QString();
    // A compositor that names its socket itself takes the first free
    // wayland-N, beside its lock file.
    const QStringList sockets =
        QDir(runtime_.path()).entryList({QStringLiteral("wayland-*")}, QDir::System | QDir::Files);
    QString socket;
    for (const QString &name : sockets)
        if (!name.endsWith(QStringLiteral(".lock")))
            socket = name;
    return socket;
}

testing::AssertionResult WaylandDesktop::launchCompositor(const QStringList &arguments,
                                                          const QHash<QString, QString> &extraEnvironment)
{
    if (!runtime_.isValid() || !files_.isValid())
        return testing::AssertionFailure() << "cannot make a temporary directory";
    // Wayland wants its runtime directory private to the user.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = environment();
    for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
        env.insert(it.key(), it.value());
    const QString logPath = files_.filePath(compositorName_ + QStringLiteral(".log"));
    compositor_.setProcessEnvironment(env);
    compositor_.setStandardOutputFile(logPath);
    compositor_.setStandardErrorFile(logPath, QIODevice::Append);
    // The runtime folder is watched before the compositor can make its
    // socket there.
    ChangeWatch made({}, false);
    made.watchFolder(runtime_.path());
    compositor_.start(compositorName_, arguments);
    if (!compositor_.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start " << compositorName_.toStdString() << ": "
                                           << compositor_.errorString().toStdString();
    made.watchProcess(compositor_.processId());
    const QDeadlineTimer deadline(kDeadlineMs);
    QString found;
    for (found = madeSocket(); found.isEmpty(); found = madeSocket()) {
        if (!compositorRunning() || !made.wait(deadline))
            return testing::AssertionFailure() << compositorName_.toStdString() << " made no socket; its output:\n"
                                               << log();
    }
    socket_ = found;
    return testing::AssertionSuccess();
}

testing::AssertionResult WaylandDesktop::startGame()
{
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    game_.setProcessEnvironment(env);
    game_.setWorkingDirectory(files_.path());
    game_.setStandardOutputFile(files_.filePath(QStringLiteral("game.log")));
    game_.setStandardErrorFile(files_.filePath(QStringLiteral("game.log")), QIODevice::Append);
    game_.start(ProgramPath(), {});
    if (!game_.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start " << ProgramPath().toStdString();
    return testing::AssertionSuccess();
}

WestonDesktop::WestonDesktop(QSize output, int scale, const QString &socket)
    : WaylandDesktop(QStringLiteral("weston"), socket)
    , output_(output)
    , scale_(scale)
    , westonSocket_(socket)
{
}

testing::AssertionResult WestonDesktop::startCompositor()
{
    const QStringList arguments{QStringLiteral("--backend=headless-backend.so"),
                                QStringLiteral("--use-pixman"),
                                QStringLiteral("--width=%1").arg(output_.width()),
                                QStringLiteral("--height=%1").arg(output_.height()),
                                QStringLiteral("--scale=%1").arg(scale_),
                                QStringLiteral("--socket=") + westonSocket_,
                                QStringLiteral("--idle-time=0"),
                                QStringLiteral("--debug")};
    if (testing::AssertionResult started = launchCompositor(arguments, {}); !started)
        return started;
    return waitForPanel();
}

testing::AssertionResult WestonDesktop::waitForPanel()
{
    // The desktop is ready once its shell shows the panel, as in a session
    // the user starts programs from. Weston places a window that comes
    // before the panel in the whole output, under the panel that follows
    // (both weston 10 and 14 show the panel about 0.1 s after the socket).
    // Weston's dump of every client's Wayland traffic, written to a file
    // in a watched folder, tells when a surface changes: its first line is
    // the dump's own, once it is subscribed; then the scene is looked at
    // again at each commit of a surface, which weston-debug itself never
    // makes. (A file, not a pipe: weston would write into a pipe closed
    // once the dump ends.)
    QTemporaryDir folder;
    if (!folder.isValid())
        return testing::AssertionFailure() << "cannot make a temporary directory";
    const QString path = folder.filePath(QStringLiteral("traffic"));
    ChangeWatch wake({}, false);
    wake.watchFolder(folder.path());
    wake.watchProcess(compositorPid());
    QProcess traffic;
    traffic.setProcessEnvironment(environment());
    traffic.setStandardOutputFile(QProcess::nullDevice());
    traffic.setStandardErrorFile(QProcess::nullDevice());
    traffic.start(QStringLiteral("weston-debug"), {QStringLiteral("--output"), path, QStringLiteral("proto")});
    const auto stop = qScopeGuard([&] { StopProcess(traffic); });
    if (!traffic.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start weston-debug";
    wake.watchProcess(traffic.processId());
    QFile dump(path);
    QByteArray pending;
    bool subscribed = false;
    // Whether the lines written since the last call tell of a commit.
    const auto committed = [&] {
        if (!dump.isOpen() && !dump.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return false;
        pending += dump.readAll();
        bool commit = false;
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            subscribed = true;
            commit = commit || pending.left(end).contains(".commit(");
            pending.remove(0, end + 1);
        }
        return commit;
    };
    const QDeadlineTimer deadline(kDeadlineMs);
    const auto sleep = [&]() -> testing::AssertionResult {
        if (!compositorRunning() || EndOfChild(traffic.processId()).ended || !wake.wait(deadline))
            return testing::AssertionFailure() << "weston's shell shows no panel; its output:\n" << log();
        return testing::AssertionSuccess();
    };
    for (committed(); !subscribed; committed())
        if (testing::AssertionResult awake = sleep(); !awake)
            return awake;
    for (;;) {
        QString error;
        if (sceneGraph(&error).contains(kWestonPanelHeading))
            return testing::AssertionSuccess();
        while (!committed())
            if (testing::AssertionResult awake = sleep(); !awake)
                return awake;
    }
}

QImage WestonDesktop::shot(QString *error)
{
    QProcess shooter;
    shooter.setProcessEnvironment(environment());
    shooter.setWorkingDirectory(folderPath());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    const bool done = shooter.waitForFinished(kDeadlineMs);
    const QDir dir(folderPath());
    const QStringList files = dir.entryList({QStringLiteral("wayland-screenshot-*.png")}, QDir::Files, QDir::Time);
    if (!done || shooter.exitCode() != 0 || files.isEmpty()) {
        *error = QStringLiteral("weston-screenshooter: ") + QString::fromLocal8Bit(shooter.readAllStandardError());
        return {};
    }
    QImage image(dir.filePath(files.front()));
    for (const QString &file : files)
        QFile::remove(dir.filePath(file));
    return image.convertToFormat(QImage::Format_RGB32);
}

QString WestonDesktop::sceneGraph(QString *error)
{
    QProcess debug;
    debug.setProcessEnvironment(environment());
    debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    if (!debug.waitForFinished(kDeadlineMs) || debug.exitCode() != 0) {
        *error = QStringLiteral("weston-debug: ") + QString::fromLocal8Bit(debug.readAllStandardError());
        return {};
    }
    return QString::fromLocal8Bit(debug.readAllStandardOutput());
}

SwayDesktop::SwayDesktop(QSize deviceSize, double scale)
    : WaylandDesktop(QStringLiteral("sway"), QString())
    , deviceSize_(deviceSize)
    , scale_(scale)
{
}

testing::AssertionResult SwayDesktop::startCompositor()
{
    const QString config = filePath(QStringLiteral("sway.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return testing::AssertionFailure() << "cannot write " << config.toStdString();
    file.write(QStringLiteral("output HEADLESS-1 mode %1x%2 scale %3 position 0 0\n")
                   .arg(deviceSize_.width())
                   .arg(deviceSize_.height())
                   .arg(scale_)
                   .toUtf8());
    file.close();

    const QHash<QString, QString> headless{{QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless")},
                                           {QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman")},
                                           {QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1")}};
    return launchCompositor({QStringLiteral("--config"), config}, headless);
}

QImage SwayDesktop::shot(QString *error)
{
    const QString path = filePath(QStringLiteral("shot.png"));
    QFile::remove(path);
    QProcess grim;
    grim.setProcessEnvironment(environment());
    grim.start(QStringLiteral("grim"), {path});
    if (!grim.waitForFinished(kDeadlineMs) || grim.exitCode() != 0) {
        *error = QStringLiteral("grim: ") + QString::fromLocal8Bit(grim.readAllStandardError());
        return {};
    }
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace realwindow
