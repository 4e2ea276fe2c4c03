// What a screen reader speaks to a player who never touches the mouse:
// Orca, the GNOME desktop's screen reader, listens to the program on a
// desktop of the suite's own (the suite runs under dbus-run-session, with
// a window manager so that the window can be activated), with its speech
// off and every sentence it would speak written to its debug log as
// "SPEECH OUTPUT: '...'". The keys come from xdotool, as from a keyboard:
// a pick, a move, an illegal attempt, Escape, Tab off the board, a game won,
// a solve to its end and one stopped by Escape.
#include "BoardPicture.h"
#include "GameWindow.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMargins>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace realwindow {
namespace {

// The desktop of a screen reader's user. Its settings, runtime files and
// Orca's preferences and log live in a folder of its own, so that nothing
// reaches the settings of the user who runs the tests: the variables that
// name them are set for this process, its children and the programs the
// D-Bus session starts on demand (dconf, the accessibility bus).
class ScreenReaderDesktop {
public:
    ~ScreenReaderDesktop()
    {
        stop();
        for (const auto &[variable, value] : replaced_)
            if (value.isNull())
                qunsetenv(variable);
            else
                qputenv(variable, value);
    }

    testing::AssertionResult start()
    {
        if (!folder_.isValid())
            return testing::AssertionFailure() << "cannot make a temporary folder";
        const std::pair<const char *, const char *> places[] = {
            {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_RUNTIME_DIR", "runtime"}};
        QStringList activation;
        for (const auto &[variable, folder] : places) {
            const QString path = folder_.filePath(QString::fromLatin1(folder));
            if (!QDir().mkpath(path)
                || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                return testing::AssertionFailure() << "cannot make " << path.toStdString();
            replaced_.emplace_back(variable, qgetenv(variable));
            qputenv(variable, QFile::encodeName(path));
            activation << QStringLiteral("'%1': '%2'").arg(QString::fromLatin1(variable), path);
        }
        if (testing::AssertionResult done = run(QStringLiteral("gdbus"),
                                                {QStringLiteral("call"), QStringLiteral("--session"),
                                                 QStringLiteral("--dest"), QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("--method"),
                                                 QStringLiteral("org.freedesktop.DBus.UpdateActivationEnvironment"),
                                                 QLatin1Char('{') + activation.join(QStringLiteral(", ")) + QLatin1Char('}')});
            !done)
            return done;
        // As the desktop's accessibility settings do when a screen reader is
        // switched on.
        if (testing::AssertionResult done = run(QStringLiteral("gsettings"),
                                                {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.a11y.applications"),
                                                 QStringLiteral("screen-reader-enabled"), QStringLiteral("true")});
            !done)
            return done;

        if (testing::AssertionResult started = StartWindowManager(windowManager_); !started)
            return started;

        // The accessibility bus, which programs find once it runs.
        if (testing::AssertionResult done = run(QStringLiteral("gdbus"),
                                                {QStringLiteral("call"), QStringLiteral("--session"),
                                                 QStringLiteral("--dest"), QStringLiteral("org.a11y.Bus"),
                                                 QStringLiteral("--object-path"), QStringLiteral("/org/a11y/bus"),
                                                 QStringLiteral("--method"), QStringLiteral("org.a11y.Bus.GetAddress")});
            !done)
            return done;

        // Orca writes its debug log through a buffer of its own, so that a
        // file holds a sentence only once more has followed; to a terminal
        // it writes line by line. So it runs in one (util-linux's script),
        // its debug log being the terminal, whose transcript is the log.
        // The command is a line for the shell; the folder's name is quoted.
        const QStringList orca{QStringLiteral("orca"),
                               QStringLiteral("--replace"),
                               QStringLiteral("--disable"),
                               QStringLiteral("speech"),
                               QStringLiteral("--user-prefs"),
                               QLatin1Char('\'') + folder_.filePath(QStringLiteral("orca")) + QLatin1Char('\''),
                               QStringLiteral("--debug-file=/dev/tty")};
        orca_.setStandardInputFile(QProcess::nullDevice());
        orca_.setStandardOutputFile(QProcess::nullDevice());
        orca_.setStandardErrorFile(QProcess::nullDevice());
        orca_.start(QStringLiteral("script"), {QStringLiteral("--quiet"), QStringLiteral("--flush"),
                                               QStringLiteral("--command"), orca.join(QLatin1Char(' ')), logPath()});
        if (!orca_.waitForStarted(kDeadlineMs))
            return testing::AssertionFailure() << "cannot start orca under script";
        // Orca listens once it has started the accessibility registry's
        // event loop.
        QDeadlineTimer deadline(kDeadlineMs);
        while (!ReadFile(logPath()).contains("ORCA: Starting registry")) {
            if (orca_.state() == QProcess::NotRunning)
                return testing::AssertionFailure() << "orca ended: " << ReadFile(logPath()).right(2000).toStdString();
            if (deadline.hasExpired())
                return testing::AssertionFailure() << "orca did not start its registry within " << kDeadlineMs << " ms";
            Pause(100);
        }
        return testing::AssertionSuccess();
    }

    void stop()
    {
        for (QProcess *process : {&orca_, &windowManager_})
            StopProcess(*process);
    }

    // Every sentence Orca has spoken so far, in order.
    QStringList spoken() const
    {
        static const QRegularExpression sentence(QStringLiteral("SPEECH OUTPUT: '(.*)' ?\\{'established'"));
        QStringList sentences;
        for (const QByteArray &line : ReadFile(logPath()).split('\n'))
            if (const QRegularExpressionMatch match = sentence.match(QString::fromUtf8(line)); match.hasMatch())
                sentences << match.captured(1);
        return sentences;
    }

private:
    QString logPath() const { return folder_.filePath(QStringLiteral("orca-debug.log")); }

    static testing::AssertionResult run(const QString &program, const QStringList &arguments)
    {
        const ToolResult result = RunTool(program, arguments);
        return result.ok() ? testing::AssertionSuccess()
                           : testing::AssertionFailure() << result.describe(program, arguments).toStdString();
    }

    QTemporaryDir folder_;
    // The variables set for this desktop, with their values before (null
    // where unset).
    std::vector<std::pair<const char *, QByteArray>> replaced_;
    QProcess windowManager_;
    QProcess orca_;
};

// Keys pressed one after the other, as xdotool names them ("a", "Tab",
// "shift+Tab"), and words Orca must speak after them.
struct Step {
    const char *keys; // separated by blanks
    const char *heard;
};

class Orca : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        desktop_ = new ScreenReaderDesktop;
        started_ = desktop_->start();
    }

    static void TearDownTestSuite()
    {
        delete desktop_;
        desktop_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(started_);
        // Only what Orca says of this test's window counts.
        heard_ = desktop_->spoken().size();
        first_ = heard_;
        ASSERT_TRUE(game.start());
        // The window manager takes an activation once it has framed the
        // window.
        ASSERT_TRUE(game.waitUntil([this] {
            QMargins frame;
            return FrameExtents(game.windowId(), &frame) && !frame.isNull()
                ? testing::AssertionSuccess()
                : testing::AssertionFailure() << "the window manager has not framed the window";
        }));
        // Orca names the window once it is active; xdotool's own wait for
        // the active window (--sync) can take many seconds, and an early
        // activation can go unheeded, so the window is activated again
        // until Orca speaks.
        testing::AssertionResult active = testing::AssertionFailure();
        for (int attempt = 0; attempt < 3 && !active; ++attempt) {
            const QStringList activate{QStringLiteral("windowactivate"), QString::number(game.windowId())};
            const ToolResult activated = RunTool(QStringLiteral("xdotool"), activate);
            ASSERT_TRUE(activated.ok()) << activated.describe(QStringLiteral("xdotool"), activate).toStdString();
            active = hears({"Tower of Hanoi"}, kDeadlineMs / 4);
        }
        ASSERT_TRUE(active);
        // The focus at start.
        ASSERT_TRUE(hears({"Show list of moves check box not checked"}));
    }

    void TearDown() override
    {
        if (!started_)
            return;
        std::printf("Orca spoke:\n  %s\n",
                    desktop_->spoken().mid(first_).join(QStringLiteral("\n  ")).toLocal8Bit().constData());
    }

    // Waits until Orca has spoken, since the last words heard, a sentence
    // holding each of `words` (in any order); the next words are looked
    // for after the last of them.
    testing::AssertionResult hears(std::initializer_list<const char *> words, int deadlineMs = kDeadlineMs)
    {
        QStringList sentences;
        qsizetype last = -1;
        const testing::AssertionResult heard = game.waitUntil([&] {
            sentences = desktop_->spoken().mid(heard_);
            last = -1;
            for (const char *word : words) {
                qsizetype at = 0;
                while (at < sentences.size() && !sentences[at].contains(QString::fromUtf8(word)))
                    ++at;
                if (at == sentences.size())
                    return testing::AssertionFailure() << "not heard: \"" << word << "\"";
                last = std::max(last, at);
            }
            return testing::AssertionSuccess();
        }, deadlineMs);
        if (!heard)
            return testing::AssertionFailure()
                << heard.message() << "\nspoken since the words heard before:\n  "
                << sentences.join(QStringLiteral("\n  ")).toStdString();
        heard_ += last + 1;
        return heard;
    }

    // Waits until the board shows what `check` accepts. The window manager
    // frames the window and the program centres it again, so where the
    // window lies is read anew for every look.
    testing::AssertionResult waitForBoard(const std::function<testing::AssertionResult(const QImage &)> &check)
    {
        return game.waitUntil([&] {
            if (testing::AssertionResult placed = game.refreshGeometry(); !placed)
                return placed;
            QString error;
            const QImage picture = game.grab(&error);
            return picture.isNull() ? testing::AssertionFailure() << error.toStdString() : check(picture);
        });
    }

    static testing::AssertionResult press(const char *keys)
    {
        for (const QString &key : QString::fromLatin1(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (const QString error = PressKeys(key); !error.isEmpty())
                return testing::AssertionFailure() << error.toStdString();
        return testing::AssertionSuccess();
    }

    void play(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            SCOPED_TRACE(std::string("keys ") + step.keys);
            ASSERT_TRUE(press(step.keys));
            ASSERT_TRUE(hears({step.heard}));
        }
    }

    static ScreenReaderDesktop *desktop_;
    static testing::AssertionResult started_;
    GameWindow game;
    qsizetype first_ = 0; // the sentences spoken before this test
    qsizetype heard_ = 0; // the sentences spoken before the words looked for
};

ScreenReaderDesktop *Orca::desktop_ = nullptr;
testing::AssertionResult Orca::started_ = testing::AssertionFailure() << "the desktop was not started";

TEST_F(Orca, EveryStepOnTheBoardIsSpokenAndTabLeavesTheBoard)
{
    // The first rod key gives the board the focus: Orca names it, and the
    // pick.
    ASSERT_TRUE(press("a"));
    ASSERT_TRUE(hears({"Board.", "A picked, 5 disks, top disk size 1"}));
    ASSERT_NO_FATAL_FAILURE(play({
        {"c", "Move 1: A to C. A: 4 disks, top disk size 2. C: 1 disk, size 1"},
        {"a", "A picked, 4 disks, top disk size 2"},
        {"a", "Fehler: A to A, counted as move 2"},
        {"a", "A picked, 4 disks, top disk size 2"},
        {"Escape", "A no longer picked"},
        // Tab leaves the board for the first control of the panel;
        {"Tab", "Show list of moves check box not checked"},
        {"b", "B is empty, nothing picked"},
        // Shift+Tab for the last.
        {"shift+Tab", "List of moves"},
    }));
}

TEST_F(Orca, AGameWonByKeysIsSpokenWithItsMoves)
{
    // Three disks, set with the arrow keys in "Disks"; back to "Solution".
    ASSERT_NO_FATAL_FAILURE(play({
        {"Tab Tab Tab Tab Tab", "Disks text"},
        {"Down", "New game: 4 disks on rod A, 3 rods"},
        {"Down", "New game: 3 disks on rod A, 3 rods"},
        {"shift+Tab", "Solution push button"},
    }));
    // The shortest game, move by move.
    ASSERT_NO_FATAL_FAILURE(play({
        {"a", "A picked, 3 disks, top disk size 1"}, {"c", "Move 1: A to C"},
        {"a", "A picked, 2 disks, top disk size 2"}, {"b", "Move 2: A to B"},
        {"c", "C picked, 1 disk, size 1"},           {"b", "Move 3: C to B"},
        {"a", "A picked, 1 disk, size 3"},           {"c", "Move 4: A to C"},
        {"b", "B picked, 2 disks, top disk size 1"}, {"a", "Move 5: B to A"},
        {"b", "B picked, 1 disk, size 2"},           {"c", "Move 6: B to C"},
        {"a", "A picked, 1 disk, size 1"},
        {"c", "Move 7: A to C. A: empty. C: 3 disks, top disk size 1. You won in 7 moves (the minimum is 7)"},
    }));
}

TEST_F(Orca, ASolveIsSpokenAtItsStartAndItsEndAndWhenEscapeStopsIt)
{
    // "Solution" from the keyboard, for the five disks at start.
    ASSERT_NO_FATAL_FAILURE(play({
        {"Tab Tab Tab Tab", "Solution push button"},
        {"Return", "Solve started: 5 disks to rod C in 31 moves"},
    }));
    ASSERT_TRUE(hears({"Solve ended: the tower stands on rod C after 31 moves"}));

    // Seven disks, a solve long enough to stop, and Escape once it moves.
    ASSERT_NO_FATAL_FAILURE(play({
        {"Tab", "Disks text"},
        {"Up", "New game: 6 disks on rod A, 3 rods"},
        {"Up", "New game: 7 disks on rod A, 3 rods"},
        {"shift+Tab", "Solution push button"},
    }));
    ASSERT_TRUE(waitForBoard([](const QImage &picture) { return ShowsBoard(picture, Board::Start(7)); }));
    ASSERT_TRUE(press("Return"));
    ASSERT_TRUE(waitForBoard([](const QImage &picture) {
        return ShowsBoard(picture, Board::Start(7)) ? testing::AssertionFailure() << "the solve has not moved yet"
                                                    : testing::AssertionSuccess();
    }));
    ASSERT_TRUE(press("Escape"));
    ASSERT_TRUE(hears({"Solve started: 7 disks to rod C in 127 moves"}));
    ASSERT_TRUE(hears({"Solve stopped after"}));
}

} // namespace
} // namespace realwindow
