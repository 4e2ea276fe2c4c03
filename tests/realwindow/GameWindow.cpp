// The game program started, looked at and driven as a user does.
#include "GameWindow.h"

#include "BoardPicture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <cmath>
#include <cstdio>

namespace realwindow {

GameWindow::GameWindow() = default;

// Does nothing if `launch()` never made a process or the program has already ended. Otherwise it
// may block for up to about ten seconds.
GameWindow::~GameWindow()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    // Ask politely first, so that a left-over program ends as it would for
    // the user; kill it only if it does not.
    if (window_ != 0)
        SendCloseRequest(window_);
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

// Starts the process and returns without waiting for a window; `start()` does that part. The
// program runs in the temporary work directory, so files it saves under relative names land there,
// where `waitUntil()` watches.
testing::AssertionResult GameWindow::launch()
{
    if (!workDir_.isValid() || !logDir_.isValid())
        return testing::AssertionFailure() << "cannot make a temporary directory";
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return testing::AssertionFailure() << "DISPLAY is not set: run this program under xvfb-run";

    process_ = std::make_unique<QProcess>();
    if (launcher_.isEmpty()) {
        process_->setProgram(ProgramPath());
    } else {
        // With a launcher set, the launcher is the process started here, and the game's path is
        // its one argument.
        process_->setProgram(launcher_);
        process_->setArguments({ProgramPath()});
    }
    process_->setWorkingDirectory(workDir_.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A real window on the X server, whatever the test runner set for
    // in-process widget tests.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Inserted last, so a test's own settings win over both the inherited environment and the
    // platform chosen above.
    for (auto it = extraEnvironment_.cbegin(); it != extraEnvironment_.cend(); ++it)
        environment.insert(it.key(), it.value());
    process_->setProcessEnvironment(environment);
    process_->setStandardOutputFile(logDir_.filePath(QStringLiteral("output.txt")));
    // Both streams share one file, and Append keeps this second opening from emptying it. A file
    // also lets `programOutput()` read while the program runs, with no pipe that could fill up and
    // block it.
    process_->setStandardErrorFile(logDir_.filePath(QStringLiteral("output.txt")), QIODevice::Append);
    process_->start();
    if (!process_->waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start " << process_->program().toStdString() << ": "
                                           << process_->errorString().toStdString();
    return testing::AssertionSuccess();
}

// Looks once, without waiting, and insists on exactly one window, so that `window_` is never an
// arbitrary pick among several. Clicks, pictures and the close request all rely on the id stored
// here.
testing::AssertionResult GameWindow::findWindow()
{
    const std::vector<ShownWindow> shown = ShownWindows(kWindowTitle, processId());
    if (shown.empty())
        return testing::AssertionFailure() << "no visible window titled \"" << kWindowTitle.toStdString() << '"';
    if (shown.size() != 1)
        return testing::AssertionFailure() << shown.size() << " windows titled \"" << kWindowTitle.toStdString()
                                           << '"';
    window_ = shown.front().id;
    return refreshGeometry();
}

testing::AssertionResult GameWindow::start()
{
    if (testing::AssertionResult launched = launch(); !launched)
        return launched;
    const ShownWindow shown = WaitForShownWindow(kWindowTitle, processId(), kDeadlineMs);
    // Checked before the id, because the wait also comes back with no window when the process
    // ends. This way the failure shows the exit code and output instead of blaming the deadline.
    if (!running())
        return testing::AssertionFailure() << "the program ended before showing its window (exit code "
                                           << process_->exitCode() << "); its output:\n"
                                           << programOutput().toStdString();
    if (shown.id == 0)
        return testing::AssertionFailure() << "no visible window titled \"" << kWindowTitle.toStdString()
                                           << "\" within " << kDeadlineMs << " ms";
    // A second look, not just `shown.id`, since it also catches a second window with the same
    // title.
    return findWindow();
}

// On failure `geometry_` keeps its last good value.
testing::AssertionResult GameWindow::refreshGeometry()
{
    QString error;
    const QRect geometry = WindowGeometry(window_, &error);
    if (!geometry.isValid())
        return testing::AssertionFailure() << error.toStdString();
    geometry_ = geometry;
    return testing::AssertionSuccess();
}

QString GameWindow::moveListFile() const
{
    return QDir(workDir_.path()).filePath(QStringLiteral("xxx.xxx"));
}

QString GameWindow::programOutput() const
{
    return QString::fromLocal8Bit(ReadFile(logDir_.filePath(QStringLiteral("output.txt"))));
}

// `waitForFinished(0)` makes QProcess notice an end that it has not yet handled, as no event loop
// need be running here. Without it the state could still say Running for a dead program.
bool GameWindow::running()
{
    return process_ && process_->state() != QProcess::NotRunning && !process_->waitForFinished(0);
}

// Returns false with `*exitCode` and `*status` untouched if nothing was launched or the program
// outlives the deadline.
bool GameWindow::waitForExit(int deadlineMs, int *exitCode, QProcess::ExitStatus *status)
{
    if (!process_)
        return false;
    // The state is tested first because `waitForFinished()` returns false for a process that has
    // already ended, which would look like a time-out.
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(deadlineMs))
        return false;
    *exitCode = process_->exitCode();
    *status = process_->exitStatus();
    return true;
}

ProcessEnd GameWindow::waitForEnd(int deadlineMs)
{
    if (!process_)
        return {};
    const qint64 pid = process_->processId(); // 0 once the QProcess knows the end
    if (pid > 0 && !WaitForProcessEnd(pid, deadlineMs))
        return {};
    // Read from the kernel first, which tells a signal from an exit status
    // exactly. Where Qt starts programs by fork() (Qt 6.8 and later in a
    // sanitizer build, where it uses no vfork()), its own SIGCHLD handler
    // reaps the child at once, and only the QProcess knows how it ended: a
    // crash exit whose exit code Qt sets to the signal's number.
    if (const ProcessEnd end = pid > 0 ? EndOfChild(pid) : ProcessEnd{}; end.ended)
        return end;
    ProcessEnd end;
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(deadlineMs))
        return end;
    end.ended = true;
    end.bySignal = process_->exitStatus() == QProcess::CrashExit;
    end.status = process_->exitCode();
    return end;
}

QImage GameWindow::grab(QString *error)
{
    // A window manager moves the window when it frames it, and the program
    // moves it again to centre the frame, at moments of their own after the
    // window has shown; so where the window lies is read for every
    // screenshot, before and after it: a window that moved meanwhile gives
    // no picture, and the next look tries again.
    const QRect before = WindowGeometry(window_, error);
    if (!before.isValid())
        return {};
    const QImage screen = GrabScreen(error);
    if (screen.isNull())
        return {};
    const QRect after = WindowGeometry(window_, error);
    if (!after.isValid())
        return {};
    if (after != before) {
        *error = QStringLiteral("the window moved while the screen was taken");
        return {};
    }
    geometry_ = after;
    // `QImage::copy()` would fill the part beyond the screen with made-up pixels, and these could
    // pass for a drawing error. On a screen 1280 wide, a window 1008 wide at x = 300 would end at
    // 1308 and is refused.
    if (!screen.rect().contains(geometry_)) {
        *error = QStringLiteral("the window lies partly off the screen");
        return {};
    }
    return screen.copy(geometry_);
}

// Runs `check` at once and then after each change that ChangeWatch reports, until it succeeds, the
// program ends or the deadline passes. The check can run many times, so it must bear repeating.
testing::AssertionResult GameWindow::waitUntil(const std::function<testing::AssertionResult()> &check,
                                               int deadlineMs)
{
    const QDeadlineTimer deadline(deadlineMs);
    // Made before the first look, so that no change after it goes unseen.
    ChangeWatch changes;
    changes.watchFolder(workDir_.path());
    for (const QString &folder : watchedFolders_)
        changes.watchFolder(folder);
    if (process_)
        changes.watchProcess(process_->processId());
    // `woken` turns false when the wait hits the deadline. The body still runs once more then, so
    // a condition that came true unnoticed is accepted, with a note on stderr that no watched
    // source told of it.
    for (bool woken = true;; woken = changes.wait(deadline)) {
        // Comes before the check, so a program that has ended fails the wait even if the condition
        // would now hold.
        if (!running())
            return testing::AssertionFailure() << "the program has ended (exit code " << process_->exitCode()
                                               << "); its output:\n"
                                               << programOutput().toStdString();
        const testing::AssertionResult latest = check();
        if (latest) {
            if (!woken)
                std::fprintf(stderr, "waitUntil: so only at the deadline; nothing woke the wait\n");
            return latest;
        }
        if (deadline.hasExpired())
            return testing::AssertionFailure() << "not so within " << deadlineMs << " ms; last look: "
                                               << latest.message();
    }
}

// A failed grab, such as one taken while the window moved, counts as "not yet" and is retried.
// `*last`, if given, receives each picture taken, including those the check rejects, so after a
// failure it holds the latest one.
testing::AssertionResult GameWindow::waitForPicture(
    const std::function<testing::AssertionResult(const QImage &)> &check, QImage *last, int deadlineMs)
{
    return waitUntil(
        [&] {
            QString error;
            const QImage picture = grab(&error);
            if (picture.isNull())
                return testing::AssertionFailure() << error.toStdString();
            if (last)
                *last = picture;
            return check(picture);
        },
        deadlineMs);
}

// Waits for the exact bytes, so a half-written file simply fails that look. The path should lie in
// the work directory or a watched folder; elsewhere a write does not itself wake the wait.
testing::AssertionResult GameWindow::waitForFile(const QString &path, const QByteArray &expected, int deadlineMs)
{
    // Lives outside the lambda so that the failure text below describes the bytes of the last
    // look.
    QByteArray saved;
    const testing::AssertionResult same = waitUntil(
        [&] {
            saved = ReadFile(path);
            return saved == expected ? testing::AssertionSuccess() : testing::AssertionFailure() << "not so saved yet";
        },
        deadlineMs);
    if (same)
        return same;
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << same.message() << "\n" << path.toStdString() << " holds " << saved.size() << " bytes, "
            << expected.size() << " expected";
    // Short files whole, for the line that differs; a long one by the
    // place where it first differs.
    constexpr qsizetype kShownBytes = 2000;
    if (saved.size() <= kShownBytes && expected.size() <= kShownBytes)
        return failure << "\nholds:\n" << saved.toStdString() << "\nexpected:\n" << expected.toStdString();
    // Ends at the first differing byte, or at the shorter length if one is the start of the other:
    // "abXd" against "abcd" gives 2, "ab" against "abcd" also 2.
    qsizetype first = 0;
    while (first < saved.size() && first < expected.size() && saved[first] == expected[first])
        ++first;
    return failure << "; the first " << first << " bytes are those expected";
}

// `at` is in the window's logical pixels, before scaling. The bounds check uses those too: (1007,
// 683) is the last point accepted.
testing::AssertionResult GameWindow::click(QPoint at, int button)
{
    if (!QRect(0, 0, kWindowWidth, kWindowHeight).contains(at))
        return testing::AssertionFailure() << "click outside the window";
    // Where the window lies now: a window manager may have moved it since
    // the last look.
    if (testing::AssertionResult read = refreshGeometry(); !read)
        return read;
    // Logical to device pixels, rounded to the nearest. At scale 1.25 the point (193, 10) becomes
    // 241.25 and 12.5, hence (241, 13), which is then added to the window's corner on the screen.
    const QPoint device(static_cast<int>(std::lround(at.x() * scale_)), static_cast<int>(std::lround(at.y() * scale_)));
    const QString error = MoveAndClick(geometry_.topLeft() + device, button);
    if (!error.isEmpty())
        return testing::AssertionFailure() << error.toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult GameWindow::clickBoard(int x, int y, int button)
{
    return click(QPoint(kBoardLeft + x, y), button);
}

// Rods count from 1, so rod 1 lies one column spacing in from the board's left edge, and
// `clickBoard()` adds the board's own offset.
testing::AssertionResult GameWindow::clickRod(int rod, int y, int button)
{
    return clickBoard(rod * kColumnSpacing, y, button);
}

// The order matters: focus brings the keys to the window, the click picks the edit, and ctrl+a
// selects its old contents so that the typed text replaces them. The first step that fails stops
// the rest.
testing::AssertionResult GameWindow::typeInto(const QRect &edit, const QString &text)
{
    // Without a window manager nothing gives the window the keyboard focus
    // but this.
    QString error = FocusWindow(window_);
    if (error.isEmpty() && !click(edit.center()))
        error = QStringLiteral("click into the edit failed");
    if (error.isEmpty())
        error = PressKeys(QStringLiteral("ctrl+a"));
    if (error.isEmpty())
        error = TypeText(text);
    if (!error.isEmpty())
        return testing::AssertionFailure() << error.toStdString();
    return testing::AssertionSuccess();
}

// Success means that the request was sent, not that the program has ended; `waitForExit()` tells
// that.
testing::AssertionResult GameWindow::requestClose()
{
    const QString error = SendCloseRequest(window_);
    if (!error.isEmpty())
        return testing::AssertionFailure() << error.toStdString();
    return testing::AssertionSuccess();
}

// Window pixels, ready for `click()`: half a row below the list's top, so the point falls within
// the first row.
QPoint FirstListLine()
{
    return QPoint(controls::kRect<"lb2">.left() + 40, controls::kRect<"lb2">.top() + controls::kListRowHeight / 2);
}

// A file that cannot be opened gives an empty array, the same as an empty file. The waits rely on
// this to treat a file not yet saved as one that does not match.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace realwindow
