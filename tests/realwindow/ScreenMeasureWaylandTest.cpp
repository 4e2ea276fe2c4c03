// The screen the program measures before its application object exists
// (platform/ScreenMeasure) against what Qt's QScreen gives once one exists,
// on Wayland: headless weston at output scales 1 and 2, with the variables
// with which a user scales Qt, and headless sway at 1.5, whose output
// scale Qt takes as 2 and whose logical size comes from xdg-output. Each
// case runs screen_measure_check on a compositor of its own.
#include "../support/NamedCases.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

constexpr int kDeadlineMs = 20'000;

struct CompositorCase : hanoi::test::NamedCase {
    const char *compositor; // "weston" or "sway"
    double scale;
    std::vector<std::pair<const char *, const char *>> environment;
};

// The name of a socket in `folder` (not a lock file), once one is there;
// sleeps on inotify and on the end of `process` between looks. Empty at
// the deadline or once `process` has ended.
QString AwaitSocket(const QString &folder, const QProcess &process)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO) < 0)
        return {};
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, process.processId(), 0));
    const QDeadlineTimer deadline(kDeadlineMs);
    QString socket;
    for (;;) {
        for (const QString &name : QDir(folder).entryList(QDir::System | QDir::Files))
            if (!name.endsWith(QStringLiteral(".lock")))
                socket = name;
        if (!socket.isEmpty() || deadline.hasExpired())
            break;
        pollfd wake[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
        if (poll(wake, ended >= 0 ? 2 : 1, int(deadline.remainingTime())) <= 0 || (wake[1].revents & POLLIN))
            break;
        char events[4096];
        if (read(watch, events, sizeof events) < 0)
            break;
    }
    if (ended >= 0)
        close(ended);
    close(watch);
    return socket;
}

class ScreenMeasureOnWayland : public testing::TestWithParam<CompositorCase> {
protected:
    void TearDown() override
    {
        if (compositor_.state() != QProcess::NotRunning) {
            compositor_.terminate();
            if (!compositor_.waitForFinished(5000))
                compositor_.kill();
            compositor_.waitForFinished(5000);
        }
    }

    QTemporaryDir runtime_;
    QTemporaryDir files_;
    QProcess compositor_;
};

TEST_P(ScreenMeasureOnWayland, EqualsWhatQtsScreenGives)
{
    const CompositorCase &c = GetParam();
    const QString program = QString::fromLatin1(c.compositor);
    if (program == QLatin1String("sway") && QStringLiteral(HANOI_SWAY).isEmpty())
        GTEST_SKIP() << "no sway (scripts/setup.sh installs it)";
    ASSERT_TRUE(runtime_.isValid() && files_.isValid());
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_FONT_DPI", "SWAYSOCK"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    QStringList arguments;
    QProcessEnvironment compositorEnv = env;
    if (program == QLatin1String("weston")) {
        arguments = {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                     QStringLiteral("--width=1920"), QStringLiteral("--height=1200"),
                     QStringLiteral("--scale=%1").arg(c.scale), QStringLiteral("--socket=hanoi-measure"),
                     QStringLiteral("--idle-time=0")};
    } else {
        const QString config = files_.filePath(QStringLiteral("sway.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("output HEADLESS-1 mode 1920x1080 scale %1 position 0 0\n").arg(c.scale).toUtf8());
        file.close();
        arguments = {QStringLiteral("--config"), config};
        compositorEnv.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        compositorEnv.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        compositorEnv.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    }
    const QString log = files_.filePath(QStringLiteral("compositor.log"));
    compositor_.setProcessEnvironment(compositorEnv);
    compositor_.setStandardOutputFile(log);
    compositor_.setStandardErrorFile(log, QIODevice::Append);
    compositor_.start(program == QLatin1String("sway") ? QStringLiteral(HANOI_SWAY) : QStringLiteral(HANOI_WESTON),
                      arguments);
    ASSERT_TRUE(compositor_.waitForStarted(kDeadlineMs));
    const QString socket = AwaitSocket(runtime_.path(), compositor_);
    auto compositorLog = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    };
    // Sway 1.7 (Debian 12) runs as no root: there the case cannot run.
    if (socket.isEmpty() && compositorLog().find("Unable to drop root") != std::string::npos)
        GTEST_SKIP() << "sway does not run as root here:\n" << compositorLog();
    ASSERT_FALSE(socket.isEmpty()) << program.toStdString() << " made no socket:\n" << compositorLog();

    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    for (const auto &[name, value] : c.environment)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess check;
    check.setProcessEnvironment(env);
    check.start(QStringLiteral(HANOI_SCREEN_MEASURE_CHECK), {});
    ASSERT_TRUE(check.waitForFinished(kDeadlineMs)) << "screen_measure_check did not end";
    const std::string out = check.readAllStandardOutput().toStdString();
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode(), 0) << "the measurement and Qt differ (1) or nothing was measured (2):\n"
                                   << out << check.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Compositors, ScreenMeasureOnWayland,
                         testing::Values(CompositorCase{"WestonAtScale1", "weston", 1, {}},
                                         CompositorCase{"WestonAtScale2", "weston", 2, {}},
                                         CompositorCase{"WestonAtScale2WithAScaleFactor", "weston", 2,
                                                        {{"QT_SCALE_FACTOR", "0.8"}}},
                                         CompositorCase{"WestonWithAFontDpi", "weston", 1, {{"QT_FONT_DPI", "192"}}},
                                         CompositorCase{"WestonWithAForcedDpi", "weston", 1,
                                                        {{"QT_WAYLAND_FORCE_DPI", "144"}}},
                                         CompositorCase{"SwayAtOneAndAHalf", "sway", 1.5, {}}),
                         hanoi::test::CaseName);

} // namespace
