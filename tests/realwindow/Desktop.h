// The X desktop the tests run on: command-line tools for input and
// screenshots, and what the tests read and set on the X server itself
// (window geometry and frame, resources, the close request a window
// manager would send).
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QProcess;

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace realwindow {

// How long to wait for anything the program should do. The machines are
// slow and shared, so this is generous; nothing waits for it unless the
// program misbehaves.
inline constexpr int kDeadlineMs = 20'000;
// For a whole animated solve, whose speed is that of drawing on the machine.
inline constexpr int kSolveDeadlineMs = 60'000;

struct ToolResult {
    bool finished = false; // ended on its own before the time-out
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return finished && exitCode == 0; }
    // The command line and what it said, for failure messages.
    QString describe(const QString &program, const QStringList &arguments) const;
};

// Runs a command-line tool to its end (killing it after timeoutMs).
ToolResult RunTool(const QString &program, const QStringList &arguments, int timeoutMs = kDeadlineMs);

// The size of the X screen, from xdotool.
QSize DisplaySize(QString *error);

// The whole X screen as an image, taken with ImageMagick's `import`.
// A null image on failure, with the reason in *error.
QImage GrabScreen(QString *error);

// Real pointer and keyboard input through the XTEST extension (xdotool).
// Each returns an empty string on success, else what went wrong.
QString MoveAndClick(QPoint screen, int button);
QString MovePointer(QPoint screen);
QString FocusWindow(unsigned long window);
QString PressKeys(const QString &keys);   // e.g. "ctrl+a"; several apart by blanks, "Return Escape"
QString TypeText(const QString &text);

// Sends the window the WM_DELETE_WINDOW message of the ICCCM, which is
// what a window manager sends when the user clicks the close button or
// presses Alt+F4. Empty on success, else the reason.
QString SendCloseRequest(unsigned long window);

// A window of the screen as a user sees it: shown, with a title.
struct ShownWindow {
    unsigned long id = 0; // zero: none
    qint64 pid = 0;       // the process it names as its own (_NET_WM_PID), or zero
};

// The windows shown now with the title `title` (with any title if it is
// null), of the process `pid` (of any process if zero), looked for once on
// the X display `display` (on $DISPLAY if null). A window that closes
// while they are looked for is no error.
std::vector<ShownWindow> ShownWindows(const QString &title, qint64 pid = 0, const QString &display = {});

// Waits for the X server (of `display`, or of $DISPLAY if null) to show a
// window titled `title` of the process `pid` (of any process if zero) and
// returns it, looking again at each change of the screen (ChangeWatch).
// None at the deadline, or as soon as the process `pid` ends.
ShownWindow WaitForShownWindow(const QString &title, qint64 pid, int deadlineMs, const QString &display = {});

// The window's client area on the screen, as the X server has it.
QRect WindowGeometry(unsigned long window, QString *error);

// The frame a window manager has put around the window
// (_NET_FRAME_EXTENTS); false while it has put none.
bool FrameExtents(unsigned long window, QMargins *extents);

// Whether a window manager announces itself on the screen.
bool WindowManagerRunning();

// Sets an X resource, as `xrdb -merge` does; programs that connect
// afterwards read it (Qt reads Xft.dpi, the screen's DPI, at start).
// Empty on success, else the reason.
QString SetXResource(const QByteArray &name, const QByteArray &value);

// What wakes a wait: a change a user could notice, or the test could read.
// The X screen's pixels (the DAMAGE extension on the root window), the
// windows on it (made, mapped, moved, their properties set), files in the
// folders watched, and the end of the processes watched. A wait sleeps
// until one of them tells of a change and only then looks again; it never
// looks on a timer.
class ChangeWatch {
public:
    // The screen of the X display `display`, or of $DISPLAY if null; no
    // screen with `watchScreen` false (a Wayland desktop's tests).
    explicit ChangeWatch(const QString &display = {}, bool watchScreen = true);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    // Files made, written, moved or removed in the folder at `path`.
    void watchFolder(const QString &path);
    // The end of the process `pid` (no child of ours, maybe).
    void watchProcess(qint64 pid);
    // Sleeps until something has changed since the last call (since this
    // was made, the first time) or the deadline passes; false at the
    // deadline.
    bool wait(const QDeadlineTimer &deadline);

private:
    struct Sources;
    std::unique_ptr<Sources> sources_;
};

// The startup-notification messages (_NET_STARTUP_INFO) that reach the
// root window, as a launcher waiting to end its busy cursor receives them:
// those sent from the moment this is made.
class StartupMessages {
public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

    // Whether this listens (it needs the X display).
    bool listening() const;
    // Every message complete so far, oldest first, such as
    // "remove: ID=<id>".
    QStringList received();
    // Sleeps until the messages received satisfy `enough` or the deadline
    // passes, and returns them.
    QStringList waitFor(const std::function<bool(const QStringList &)> &enough, int deadlineMs = kDeadlineMs);

private:
    struct Listener;
    std::unique_ptr<Listener> listener_;
};

// Opens a connection to the X display and keeps it open until this process
// ends. An X server resets itself whenever its last client leaves, and a
// program started during the reset cannot connect; with this connection
// held, the game's windows are never the last clients. False if there is
// no display.
bool HoldDisplayConnection();

// Waits for about `ms` milliseconds between two looks at the screen.
void Pause(int ms);

// Starts openbox on the test's screen and waits until it has taken it.
testing::AssertionResult StartWindowManager(QProcess &manager);

// Starts an X server of the test's own (Xvfb) with one screen of `screen`
// ("1280x1024x24") on a display it picks itself, which ends when its last
// client leaves (-terminate), with `options` besides; sleeps until it
// listens (it writes the display's number to -displayfd then). The
// display's name (":N") in *display.
testing::AssertionResult StartLoneXServer(QProcess &server, const QString &screen, const QStringList &options,
                                          QString *display);

// Ends a process the test started, if it still runs: asked first, then
// killed.
void StopProcess(QProcess &process);

// A pidfd of the process `pid` (no child of ours, maybe), which polls as
// readable once the process has ended; -1 if there is no such process.
int OpenProcessFd(qint64 pid);

// Sleeps until the process `pid` (no child of ours, maybe) has ended or
// the deadline passes; whether it has ended.
bool WaitForProcessEnd(qint64 pid, int deadlineMs);

// How a child process of ours ended, read without reaping it (waitid's
// WNOWAIT), so that the QProcess that started it still reaps it.
struct ProcessEnd {
    bool ended = false;    // it has ended (else nothing below holds)
    bool bySignal = false; // a signal ended it (else it exited)
    int status = 0;        // the signal's number, or the exit status
    std::string describe() const;
};
ProcessEnd EndOfChild(qint64 pid);

} // namespace realwindow
