// The desktops people use, each started headless for one test in a session
// of its own: GNOME Shell (mutter) with the game natively on Wayland or
// through mutter's Xwayland, and KDE's KWin with the game on Wayland. A
// session is a runtime folder, a home, a session bus (and for GNOME Shell
// the system bus it will not start without) of its own, so nothing of the
// machine's desktop or of another test's reaches it. Each desktop is driven
// through its own interfaces: its output's scale (mutter's DisplayConfig,
// KWin's command line), screenshots (gnome-screenshot, the one client GNOME
// Shell lets take them; KWin's ScreenShot2), input (mutter's RemoteDesktop;
// KWin's fake input protocol, through a Wayland connection of our own).
//
// Nothing polls: a wait sleeps until the game's Wayland traffic grows (the
// game runs with WAYLAND_DEBUG=client, its log in a watched folder: every
// commit and every frame the compositor has shown), until the X server of
// an X11 game reports damage, until a D-Bus signal or name arrives, until a
// process ends, or until its deadline.
#pragma once

#include "Desktop.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace realwindow {

enum class DesktopShell { GnomeShell, Kwin };

struct DesktopSetup {
    DesktopShell shell = DesktopShell::GnomeShell;
    bool xwayland = false;   // the game as an X11 client of the desktop's Xwayland
    double scale = 1.0;      // the output's scale
    QSize output;            // the output, in device pixels
    bool portal = true;      // whether the session bus can start the desktop portal
};

// Linux input event codes (linux/input-event-codes.h), which both desktops'
// input interfaces take.
inline constexpr int kKeyA = 30;
inline constexpr int kKeyC = 46;
inline constexpr int kKeyLeftShift = 42;
inline constexpr int kKeyLeftCtrl = 29;
inline constexpr int kKeyQ = 16;
inline constexpr int kButtonLeft = 0x110;

class HeadlessDesktop {
public:
    // The desktop of `setup`; start() starts it.
    static std::unique_ptr<HeadlessDesktop> make(const DesktopSetup &setup);
    virtual ~HeadlessDesktop();
    HeadlessDesktop(const HeadlessDesktop &) = delete;
    HeadlessDesktop &operator=(const HeadlessDesktop &) = delete;

    const DesktopSetup &setup() const { return setup_; }

    // Starts the session's buses and the compositor with its output at the
    // setup's scale, and leaves it as a user finds it after logging in,
    // idle: no overview, no banner, no animations (which no wait could
    // follow), no lock screen.
    virtual testing::AssertionResult start() = 0;
    // Installs the program's data for the session's user, as a user does
    // (cmake --install into ~/.local): its menu entry, its icons.
    testing::AssertionResult installForUser();
    // Starts the game on the desktop, in a folder of its own.
    testing::AssertionResult startGame();

    // The whole output in device pixels; a null image on failure, with the
    // reason in *error.
    virtual QImage shot(QString *error) = 0;

    // Input, at device pixels of the output; keys and buttons by their
    // Linux input event codes.
    virtual testing::AssertionResult movePointer(QPoint at) = 0;
    // The left button pressed or released.
    virtual testing::AssertionResult pressButton(bool pressed) = 0;
    virtual testing::AssertionResult sendKey(int code, bool pressed) = 0;
    testing::AssertionResult click(QPoint at);
    testing::AssertionResult doubleClick(QPoint at);
    testing::AssertionResult pressKey(int code);
    // Presses the keys in their order and releases them the other way
    // round: {kKeyLeftCtrl, kKeyQ} is Ctrl+Q.
    testing::AssertionResult pressKeys(const std::vector<int> &codes);

    // Whether the desktop takes screenshots here, and why not.
    virtual bool takesScreenshots() { return true; }
    virtual QString whyNoScreenshots() const { return {}; }

    // Shows or leaves the desktop's overview of its windows and programs
    // (GNOME Shell's Activities), and sleeps until it has.
    virtual testing::AssertionResult showOverview(bool shown);

    // What wakes a wait for the game: its Wayland traffic, the damage its
    // X11 window takes, its end.
    ChangeWatch &changes() { return *changes_; }
    bool gameRunning() const { return game_.state() != QProcess::NotRunning; }
    // Sleeps until the game has ended or the deadline passes; its exit
    // code, or -1 while it runs.
    int waitForGameEnd(int deadlineMs);
    // What the game wrote: its Wayland requests and events among it.
    QString gameLog() const;
    // What the compositor and the game wrote, for failure messages.
    std::string log() const;
    // The compositor's name and version, as its program tells them.
    virtual QString version() const = 0;

protected:
    explicit HeadlessDesktop(const DesktopSetup &setup);

    // The session's environment, without a display.
    QProcessEnvironment environment() const;
    // The environment of a client of the desktop: on its Wayland display,
    // and on its X display where there is one.
    virtual QProcessEnvironment clientEnvironment() const = 0;
    // Starts the session bus (with the configuration file `sessionConfig`,
    // else the system's session configuration) and, with `system`, a
    // second bus that stands in for the system bus; connects to the
    // session bus.
    testing::AssertionResult startBuses(const QString &sessionConfig, bool system);
    // Starts `process` as `program` with `arguments` in `env`, its output
    // in the log `name`.
    testing::AssertionResult startLogged(QProcess &process, const QString &program, const QStringList &arguments,
                                         const QProcessEnvironment &env, const QString &name);
    // Runs a tool in the session to its end; empty on success, else what
    // went wrong.
    QString runInSession(const QString &program, const QStringList &arguments, const QProcessEnvironment &env);
    // Sleeps until the bus name `name` has an owner on the session bus.
    testing::AssertionResult waitForBusName(const QString &name);
    // Sleeps until the compositor has made the socket `name` in the
    // runtime folder.
    testing::AssertionResult waitForSocket(const QString &name);

    QString runtimePath() const { return runtime_.path(); }
    QString homePath() const { return home_.path(); }
    QString logPath(const QString &name) const;
    // A new file name for a screenshot, outside the watched logs.
    QString shotPath();
    QDBusConnection &bus() { return bus_; }
    QProcess &compositor() { return compositor_; }

    QString compositorLog_; // the name of the compositor's log

private:
    DesktopSetup setup_;
    QTemporaryDir runtime_; // XDG_RUNTIME_DIR, private to the user
    QTemporaryDir home_;    // HOME, the XDG folders under it
    QTemporaryDir logs_;    // what the processes write; the game's log is watched
    QTemporaryDir shots_;   // screenshots, apart from the watched logs
    QProcess sessionBus_;
    QProcess systemBus_;
    QProcess compositor_;
    QProcess game_;
    QString sessionAddress_;
    QString systemAddress_;
    QString busName_; // our connection's name in QtDBus
    QDBusConnection bus_{QString()};
    std::unique_ptr<ChangeWatch> changes_;
    int shotsTaken_ = 0;
};

} // namespace realwindow
