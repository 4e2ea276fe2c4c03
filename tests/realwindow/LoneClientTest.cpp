// The program as the only client of its X server, as on a display that runs
// the game alone (startx or xinit with the game, a kiosk): such a server
// resets itself, or ends, whenever its last client leaves, and the
// program's start (a connection of its own that measures the screen, then
// its application object's) must never leave it without one.
#include "Desktop.h"
#include "ProgramUnderTest.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace realwindow {
namespace {

// An X server of its own that ends when its last client leaves
// (-terminate) and logs each client's connection with its process
// (-audit).
class AloneOnTheDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartLoneXServer(server_, QStringLiteral("1280x1024x24"),
                                     {QStringLiteral("-audit"), QStringLiteral("4")}, &display_));
    }
    void TearDown() override { StopProcess(server_); }

    // Waits until the server has logged `count` connections of process
    // `pid`, or has ended; what it logged so far goes to `log`.
    bool waitForConnections(qint64 pid, int count, QString *log)
    {
        const QRegularExpression connected(QStringLiteral("client \\d+ connected .* pid=%1 ").arg(pid));
        const QDeadlineTimer deadline(kDeadlineMs);
        server_.setReadChannel(QProcess::StandardError);
        while (log->count(connected) < count) {
            if (!server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                *log += QString::fromLocal8Bit(server_.readAllStandardError());
                return false;
            }
            *log += QString::fromLocal8Bit(server_.readAllStandardError());
        }
        return true;
    }

    QProcess server_;
    QString display_;
};

TEST_F(AloneOnTheDisplay, ItsWindowShows)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    for (const char *name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(ProgramPath(), {});
    ASSERT_TRUE(game.waitForStarted());

    // The measuring connection, and then the application object's, made
    // while the first still keeps the server going.
    QString log;
    const bool connected = waitForConnections(game.processId(), 2, &log);
    const bool serverRuns = server_.state() == QProcess::Running;
    if (!connected || !serverRuns) {
        game.waitForFinished(kDeadlineMs);
        FAIL() << "the X server " << (serverRuns ? "runs" : "ended") << "; it logged:\n"
               << log.toStdString() << "\nthe program said:\n"
               << game.readAll().toStdString();
    }

    // The test waits, connected all the while, until the window shows.
    const bool found = WaitForShownWindow(kWindowTitle, game.processId(), kDeadlineMs, display_).id != 0;
    const bool running = game.state() == QProcess::Running && !game.waitForFinished(0);
    StopProcess(game);
    EXPECT_TRUE(found && running) << "no window (the program " << (running ? "runs" : "ended") << "); it said:\n"
                                  << game.readAll().toStdString();
}

} // namespace
} // namespace realwindow
