// The program where no session bus is set (a bare X session, xinit, ssh -X):
// it starts no bus of its own (libdbus's autolaunch would start dbus-launch
// and a dbus-daemon, which outlive it and keep the X server up), so nothing
// of its making outlives it and an X server that ends with its last client
// ends. Where the user's bus is at its default place ($XDG_RUNTIME_DIR/bus)
// the program uses it.
#include "Desktop.h"
#include "ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace realwindow {
namespace {

struct LeftProcess {
    pid_t pid;
    std::string commandLine;
};

// The processes that this one has become the parent of (other than
// `except`) and that still run: as the subreaper of its descendants it
// gets every one that outlived its parent. Those that have ended are
// reaped.
std::vector<LeftProcess> OrphansStillRunning(qint64 except)
{
    std::vector<LeftProcess> running;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
        if (!number || pid == except)
            continue;
        QFile statFile(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!statFile.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and
        // parentheses, so the fields are read after its last ')'.
        const QByteArray stat = statFile.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[1].toInt() != ::getpid())
            continue;
        if (fields[0] == "Z") {
            ::waitpid(pid, nullptr, 0);
            continue;
        }
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        QByteArray line = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll() : QByteArray();
        line.replace('\0', ' ');
        running.push_back({pid, line.trimmed().toStdString()});
    }
    return running;
}

// An X server of the test's own that ends when its last client leaves
// (-terminate); the test becomes the parent of every process the program
// leaves behind (PR_SET_CHILD_SUBREAPER), and the program gets a runtime
// directory of its own.
class NoSessionBus : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0) << std::strerror(errno);
        ASSERT_TRUE(runtime_.isValid());
        ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(StartLoneXServer(server_, QStringLiteral("1280x1024x24"), {}, &display_));
    }

    void TearDown() override
    {
        StopProcess(game_);
        for (const LeftProcess &left : OrphansStillRunning(server_.processId())) {
            ::kill(left.pid, SIGKILL);
            ::waitpid(left.pid, nullptr, 0);
        }
        StopProcess(server_);
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    // Starts the program on the test's X server, with no session bus in its
    // environment, and waits for its window.
    void startGame()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        game_.setProcessEnvironment(env);
        game_.setProcessChannelMode(QProcess::MergedChannels);
        game_.setWorkingDirectory(runtime_.path());
        game_.start(ProgramPath(), {});
        ASSERT_TRUE(game_.waitForStarted());
        ASSERT_NE(WaitForShownWindow(kWindowTitle, game_.processId(), kDeadlineMs, display_).id, 0u)
            << "no window; the program said:\n"
            << game_.readAll().toStdString();
    }

    // Ends the program as a log-out does, and then checks that the X
    // server, whose last client it was, has ended.
    void endGameAndExpectTheServerToEnd()
    {
        game_.terminate();
        ASSERT_TRUE(game_.waitForFinished(kDeadlineMs)) << "the program still runs after SIGTERM";
        const QString said = QString::fromLocal8Bit(game_.readAll());
        EXPECT_FALSE(said.contains(QLatin1String("bus"), Qt::CaseInsensitive))
            << "the program spoke of a bus:\n"
            << said.toStdString();
        EXPECT_TRUE(server_.waitForFinished(kDeadlineMs))
            << "the X server still runs: a client is still connected";
    }

    QTemporaryDir runtime_;
    QProcess server_;
    QProcess game_;
    QString display_;
};

TEST_F(NoSessionBus, NothingOutlivesTheProgramAndTheXServerEnds)
{
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(endGameAndExpectTheServerToEnd());
    std::string left;
    for (const LeftProcess &process : OrphansStillRunning(server_.processId()))
        left += "\n" + std::to_string(process.pid) + " " + process.commandLine;
    EXPECT_TRUE(left.empty()) << "the program left running:" << left;
}

TEST_F(NoSessionBus, TheUsersBusInTheRuntimeDirectoryIsUsed)
{
    const QString socket = QDir(runtime_.path()).filePath(QStringLiteral("bus"));
    QProcess bus;
    bus.start(QStringLiteral(HANOI_DBUS_DAEMON),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=unix:path=") + socket,
               QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted());
    QByteArray address;
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!address.endsWith('\n') && bus.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        address += bus.readAllStandardOutput();
    ASSERT_FALSE(address.trimmed().isEmpty()) << "the bus named no address";

    ASSERT_NO_FATAL_FAILURE(startGame());
    // Every connection on the bus, by the process it belongs to.
    const QString busOption = QStringLiteral("--bus=") + QString::fromLatin1(address.trimmed());
    const QStringList ask{busOption, QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                          QStringLiteral("/org/freedesktop/DBus")};
    const ToolResult names = RunTool(QStringLiteral(HANOI_DBUS_SEND), ask + QStringList{QStringLiteral("org.freedesktop.DBus.ListNames")});
    ASSERT_TRUE(names.ok()) << names.describe(QStringLiteral(HANOI_DBUS_SEND), ask).toStdString();
    bool connected = false;
    for (const QByteArray &line : names.out.split('\n')) {
        const QByteArray name = line.trimmed();
        if (!name.startsWith("string \":"))
            continue;
        const QString unique = QString::fromLatin1(name.mid(8, name.size() - 9));
        const ToolResult pid = RunTool(QStringLiteral(HANOI_DBUS_SEND),
                                       ask + QStringList{QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                                                         QStringLiteral("string:") + unique});
        connected = connected || pid.out.trimmed().endsWith(" " + QByteArray::number(game_.processId()));
    }
    EXPECT_TRUE(connected) << "the program is not on the bus at " << socket.toStdString() << ":\n"
                           << names.out.toStdString();
    ASSERT_NO_FATAL_FAILURE(endGameAndExpectTheServerToEnd());
    StopProcess(bus);
}

} // namespace
} // namespace realwindow
