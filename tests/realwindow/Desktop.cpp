// The X desktop through command-line tools: input, screenshots, sizes.
#include "Desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace realwindow {

QString ToolResult::describe(const QString &program, const QStringList &arguments) const
{
    QString text = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    if (!finished)
        text += QStringLiteral(": did not end in time");
    else
        text += QStringLiteral(": exit code %1").arg(exitCode);
    if (!err.trimmed().isEmpty())
        text += QStringLiteral("; stderr: ") + QString::fromLocal8Bit(err.trimmed());
    return text;
}

ToolResult RunTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ToolResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(timeoutMs)) {
        result.err = process.errorString().toLocal8Bit();
        return result;
    }
    // Reads as it goes, so that a large output cannot stall the tool.
    QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForFinished(50);
        result.out += process.readAllStandardOutput();
        result.err += process.readAllStandardError();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.out += process.readAllStandardOutput();
    result.err += process.readAllStandardError();
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

QSize DisplaySize(QString *error)
{
    const QStringList args{QStringLiteral("getdisplaygeometry")};
    const ToolResult r = RunTool(QStringLiteral("xdotool"), args);
    const QStringList parts = QString::fromLatin1(r.out).simplified().split(QLatin1Char(' '));
    if (!r.ok() || parts.size() != 2) {
        *error = r.describe(QStringLiteral("xdotool"), args);
        return {};
    }
    return {parts[0].toInt(), parts[1].toInt()};
}

QImage GrabScreen(QString *error)
{
    const QStringList args{QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")};
    const ToolResult r = RunTool(QStringLiteral("import"), args);
    QImage image;
    if (r.ok())
        image = QImage::fromData(r.out, "PNG");
    if (image.isNull()) {
        *error = r.describe(QStringLiteral("import"), args);
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

namespace {

QString RunXdotool(const QStringList &args)
{
    const ToolResult r = RunTool(QStringLiteral("xdotool"), args);
    return r.ok() ? QString() : r.describe(QStringLiteral("xdotool"), args);
}

} // namespace

QString MoveAndClick(QPoint screen, int button)
{
    // No --sync: it can stall for many seconds when the pointer is already
    // at the spot, and the server handles the motion before the click anyway.
    return RunXdotool({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
                       QStringLiteral("click"), QString::number(button)});
}

QString MovePointer(QPoint screen)
{
    return RunXdotool({QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y())});
}

QString FocusWindow(unsigned long window)
{
    return RunXdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
}

QString PressKeys(const QString &keys)
{
    return RunXdotool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")}
                      + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

QString TypeText(const QString &text)
{
    return RunXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text});
}

void Pause(int ms)
{
    QCoreApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(ms));
}

void StopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

testing::AssertionResult StartLoneXServer(QProcess &server, const QString &screen, const QStringList &options,
                                          QString *display)
{
    // -displayfd 1: the server picks a free display and writes its number
    // to standard output once it listens.
    server.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                     QStringLiteral("-terminate")}
                                             + options
                                             + QStringList{QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                           QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!server.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start Xvfb";
    QByteArray number;
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!number.endsWith('\n') && server.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        number += server.readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return testing::AssertionFailure() << "Xvfb named no display";
    *display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return testing::AssertionSuccess();
}

int OpenProcessFd(qint64 pid)
{
    return pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0)) : -1;
}

bool WaitForProcessEnd(qint64 pid, int deadlineMs)
{
    const int process = OpenProcessFd(pid);
    if (process < 0)
        return errno == ESRCH; // no such process: it has ended
    pollfd wait{process, POLLIN, 0};
    const QDeadlineTimer deadline(deadlineMs);
    // Asked at least once, so that a deadline of zero tells whether it has
    // ended already.
    bool ended = false;
    do
        ended = ::poll(&wait, 1, static_cast<int>(deadline.remainingTime())) == 1;
    while (!ended && !deadline.hasExpired());
    ::close(process);
    return ended;
}

ProcessEnd EndOfChild(qint64 pid)
{
    siginfo_t info {};
    ProcessEnd end;
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | WNOHANG | __WALL) != 0
        || info.si_pid != pid)
        return end;
    end.ended = true;
    end.bySignal = info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED;
    end.status = info.si_status;
    return end;
}

std::string ProcessEnd::describe() const
{
    if (!ended)
        return "still runs";
    if (!bySignal)
        return "exited with status " + std::to_string(status);
    return "ended by signal " + std::to_string(status) + " (" + ::strsignal(status) + ")";
}

} // namespace realwindow
