// Runs a command on a desktop of the tests' own, started and waited for as
// the tests start it, and ends the desktop after the command: for scripts
// (the benchmarks) that need a desktop and no test.
// Usage: hanoi-desktop-run weston [--width=W] [--height=H] [--scale=N]
//            [--socket=NAME] -- <command> [arguments]
//        hanoi-desktop-run openbox -- <command> [arguments]
// weston: the command runs in the desktop's client environment
// (WAYLAND_DISPLAY, XDG_RUNTIME_DIR; no DISPLAY). openbox: the window
// manager on the X display $DISPLAY, once it has taken the screen; the
// command in this program's environment. The command's exit status is
// this program's, 125 if the desktop did not start.
#include "Desktop.h"
#include "WaylandDesktops.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSize>
#include <QStringList>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: hanoi-desktop-run weston [--width=W] [--height=H] [--scale=N] [--socket=NAME] -- "
               "<command> [arguments]\n"
               "       hanoi-desktop-run openbox -- <command> [arguments]\n",
               stderr);
    return 125;
}

// Runs the command to its end in `env`; its exit status.
int RunCommand(const QStringList &command, const QProcessEnvironment &env)
{
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.setInputChannelMode(QProcess::ForwardedInputChannel);
    run.start(command.front(), command.mid(1));
    if (!run.waitForStarted(-1)) {
        std::fprintf(stderr, "hanoi-desktop-run: cannot start %s\n", qPrintable(command.front()));
        return 125;
    }
    run.waitForFinished(-1);
    if (run.exitStatus() != QProcess::NormalExit) {
        std::fprintf(stderr, "hanoi-desktop-run: %s crashed\n", qPrintable(command.front()));
        return 1;
    }
    return run.exitCode();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const qsizetype split = arguments.indexOf(QStringLiteral("--"));
    if (split < 0 || split + 1 >= arguments.size())
        return Usage();
    const QStringList command = arguments.mid(split + 1);
    if (arguments.value(0) == QStringLiteral("openbox") && split == 1) {
        QProcess manager;
        if (const testing::AssertionResult started = realwindow::StartWindowManager(manager); !started) {
            std::fprintf(stderr, "hanoi-desktop-run: %s\n", started.message());
            return 125;
        }
        const int status = RunCommand(command, QProcessEnvironment::systemEnvironment());
        realwindow::StopProcess(manager);
        return status;
    }
    if (arguments.value(0) != QStringLiteral("weston"))
        return Usage();
    QSize output(1920, 1200);
    int scale = 1;
    QString socket = realwindow::kWestonSocket;
    for (const QString &option : arguments.mid(1, split - 1)) {
        const QString value = option.section(QLatin1Char('='), 1);
        bool ok = true;
        if (option.startsWith(QStringLiteral("--width=")))
            output.setWidth(value.toInt(&ok));
        else if (option.startsWith(QStringLiteral("--height=")))
            output.setHeight(value.toInt(&ok));
        else if (option.startsWith(QStringLiteral("--scale=")))
            scale = value.toInt(&ok);
        else if (option.startsWith(QStringLiteral("--socket=")) && !value.isEmpty())
            socket = value;
        else
            ok = false;
        if (!ok)
            return Usage();
    }
    realwindow::WestonDesktop desktop(output, scale, socket);
    if (const testing::AssertionResult started = desktop.startCompositor(); !started) {
        std::fprintf(stderr, "hanoi-desktop-run: %s\n", started.message());
        return 125;
    }
    return RunCommand(command, desktop.environment());
}
