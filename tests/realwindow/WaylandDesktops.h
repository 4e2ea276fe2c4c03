// Wayland desktops without a session, each a compositor of its own in a
// runtime folder of its own, and the game program on it: weston's headless
// back end drawn by pixman (screenshots by weston-screenshooter, the
// windows' places by weston-debug, both of which weston allows only with
// --debug), and sway's headless back end (wlroots, drawn by pixman; read
// back with grim). The compositor and the game write their logs into a
// folder of the desktop's.
//
// Nothing polls while a desktop starts: the compositor's socket is waited
// for by inotify on its runtime folder, weston's panel by weston's own
// dump of the Wayland traffic (a surface's commit wakes the look at its
// scene), each wait also woken by the compositor's end.
#pragma once

#include <QHash>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace realwindow {

// The socket weston makes for the tests unless told another.
inline const QString kWestonSocket = QStringLiteral("hanoi-test");
// The heading of weston's desktop shell's panel in its scene graph.
inline const QString kWestonPanelHeading = QStringLiteral("panel for output");

// A Wayland compositor of the test's own and the game program on it; each
// compositor's class starts its compositor.
class WaylandDesktop {
public:
    WaylandDesktop(const WaylandDesktop &) = delete;
    WaylandDesktop &operator=(const WaylandDesktop &) = delete;
    virtual ~WaylandDesktop();

    // Starts the compositor and waits until a client can use it, as a user
    // finds it after logging in.
    virtual testing::AssertionResult startCompositor() = 0;
    // The compositor, then the game program on it.
    testing::AssertionResult start();

    // The whole output in device pixels; a null image on failure, with the
    // reason in *error.
    virtual QImage shot(QString *error) = 0;

    bool gameRunning() const { return game_.state() != QProcess::NotRunning; }
    // Whether the compositor still runs (asked of the process itself, as
    // QProcess learns of its end only in an event loop).
    bool compositorRunning() const;
    // What the compositor and the game program have written.
    std::string log() const;

    // The environment of a client of this compositor, on it and not on X
    // nor on a compositor of the user's session.
    QProcessEnvironment environment() const;

protected:
    // `socket`: the name of the compositor's socket, where it is told it;
    // empty where the compositor names it itself.
    WaylandDesktop(const QString &compositorName, const QString &socket);

    // Makes the desktop's folders and starts the compositor with
    // `arguments` and `extraEnvironment` on top of the desktop's; then
    // sleeps until it has made its socket in the runtime folder (the one
    // named at the start, else the first wayland-N).
    testing::AssertionResult launchCompositor(const QStringList &arguments,
                                              const QHash<QString, QString> &extraEnvironment);

    // Starts the game program on the compositor, in the desktop's folder.
    testing::AssertionResult startGame();

    QString runtimePath() const { return runtime_.path(); }
    // The folder of the logs, the compositor's configuration and the
    // screenshots, the game's working directory.
    QString filePath(const QString &name) const { return files_.filePath(name); }
    QString folderPath() const { return files_.path(); }
    qint64 compositorPid() const { return compositor_.processId(); }

private:
    // The socket the compositor has made so far; empty while there is none.
    QString madeSocket() const;

    QString compositorName_; // its program, and its log's name
    QString socket_;          // the socket made, once there is one
    QString requestedSocket_; // the name it was told, or empty
    QTemporaryDir runtime_;
    QTemporaryDir files_;
    QProcess compositor_;
    QProcess game_;
};

// A weston compositor of its own with an output of `output` logical pixels
// at `scale`, its socket named `socket`, and the game program on it.
class WestonDesktop : public WaylandDesktop {
public:
    WestonDesktop(QSize output, int scale, const QString &socket = kWestonSocket);

    // Ready once its shell shows the panel.
    testing::AssertionResult startCompositor() override;

    // The whole output as weston-screenshooter writes it (into its working
    // directory).
    QImage shot(QString *error) override;

    // What weston-debug tells of the compositor's scene: its outputs and
    // the views of every surface, with their places in logical pixels.
    QString sceneGraph(QString *error);

private:
    // Sleeps until the scene shows the desktop shell's panel.
    testing::AssertionResult waitForPanel();

    QSize output_;
    int scale_;
    QString westonSocket_;
};

// A sway compositor of its own, headless, with one output of `deviceSize`
// pixels at `scale`, and the game program on it. Sway floats the window
// (its size is fixed) and puts a title bar of its own above it.
class SwayDesktop : public WaylandDesktop {
public:
    SwayDesktop(QSize deviceSize, double scale);

    testing::AssertionResult startCompositor() override;

    // The whole output in device pixels, as grim reads it.
    QImage shot(QString *error) override;

private:
    QSize deviceSize_;
    double scale_;
};

} // namespace realwindow
