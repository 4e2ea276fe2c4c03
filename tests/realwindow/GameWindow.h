// The game program, started as the user starts it, in a working directory
// of its own, on the X display the tests run on (Qt's xcb platform).
#pragma once

#include "Desktop.h"
#include "ProgramUnderTest.h"
#include "display/Layout.h"
#include "platform/ListBox.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace realwindow {


// The window's controls as rectangles in window pixels, from the layout
// table: controls::kRect<"Button2">.
namespace controls {
template <hanoi::ControlName Name>
inline constexpr QRect kRect = hanoi::kWindowRect<Name>;
inline constexpr int kListRowHeight = platform::ListBox::kItemHeight;
} // namespace controls

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow &) = delete;
    GameWindow &operator=(const GameWindow &) = delete;

    // Set before start: a variable of the program's environment.
    void setEnvironment(const QString &name, const QString &value) { extraEnvironment_.insert(name, value); }
    // Set before start: a program that starts the game program, given its
    // path (as the dynamic loader is given it by some launchers).
    void setLauncher(const QString &launcher) { launcher_ = launcher; }
    // The screen's scale the window is shown at: window pixels of the
    // layout (as `click` takes them) are this many device pixels.
    void setScale(double scale) { scale_ = scale; }
    // Starts the program and waits for its window to be mapped.
    testing::AssertionResult start();
    // Starts the program and returns at once.
    testing::AssertionResult launch();
    // Reads where the window is now (a window manager may move it).
    testing::AssertionResult refreshGeometry();
    // Looks once for the program's shown window and reads where it is.
    testing::AssertionResult findWindow();

    unsigned long windowId() const { return window_; }
    qint64 processId() const { return process_ ? process_->processId() : 0; }
    // Where the window lay on the screen at the last look (start,
    // findWindow, refreshGeometry, grab, click).
    QRect geometry() const { return geometry_; }
    QString workingDirectory() const { return workDir_.path(); }
    // The file a click on the list of moves saves the list to: "xxx.xxx"
    // in the program's working directory.
    QString moveListFile() const;
    QString programOutput() const; // what it wrote to stdout and stderr

    // A screenshot of the window alone, in window pixels, where it lies at
    // the moment (`geometry` is then that place).
    QImage grab(QString *error);

    // Set before a wait: a folder whose files a check reads, such as a
    // screen reader's log. The program's working folder is watched anyway.
    void watchFolder(const QString &path) { watchedFolders_.append(path); }
    // Looks with `check` until it succeeds or the deadline passes, again
    // each time something changes (ChangeWatch): the screen, a window, a
    // file in a watched folder; fails at once if the program ends
    // meanwhile.
    testing::AssertionResult waitUntil(const std::function<testing::AssertionResult()> &check,
                                       int deadlineMs = kDeadlineMs);
    // Takes screenshots until `check` accepts one or the deadline passes,
    // one each time something changes; fails at once if the program ends
    // meanwhile.
    testing::AssertionResult waitForPicture(const std::function<testing::AssertionResult(const QImage &)> &check,
                                            QImage *last = nullptr, int deadlineMs = kDeadlineMs);
    // Waits until the file at `path` holds `expected` to the byte or the
    // deadline passes (a program that saves writes the whole file at
    // once); fails at once if the program ends meanwhile.
    testing::AssertionResult waitForFile(const QString &path, const QByteArray &expected,
                                         int deadlineMs = kDeadlineMs);

    // Real input. Positions are window pixels of the layout (at scale 1),
    // in the window where it lies at the moment; board positions are those
    // of the paint box.
    testing::AssertionResult click(QPoint at, int button = 1);
    testing::AssertionResult clickBoard(int x, int y, int button = 1);
    testing::AssertionResult clickRod(int rod, int y = 300, int button = 1);
    // Replaces the text of an edit: click into it, select all, type.
    testing::AssertionResult typeInto(const QRect &edit, const QString &text);

    // The close request of a window manager.
    testing::AssertionResult requestClose();
    // Waits for the program to end; true with its exit code if it did.
    bool waitForExit(int deadlineMs, int *exitCode, QProcess::ExitStatus *status);
    // Waits for the program to end and tells how: by which signal, or with
    // which exit status (not ended if the deadline passed first).
    ProcessEnd waitForEnd(int deadlineMs);
    bool running();

private:
    QTemporaryDir workDir_;
    QTemporaryDir logDir_;
    QHash<QString, QString> extraEnvironment_;
    QStringList watchedFolders_;
    QString launcher_;
    std::unique_ptr<QProcess> process_;
    unsigned long window_ = 0;
    QRect geometry_;
    double scale_ = 1.0;
};

// Where a click on the list's first line falls, in window pixels.
QPoint FirstListLine();

// Reads a whole file; empty if it does not exist.
QByteArray ReadFile(const QString &path);

} // namespace realwindow
