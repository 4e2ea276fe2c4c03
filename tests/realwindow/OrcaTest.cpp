// What a screen reader speaks to a player who never touches the mouse:
// Orca, the GNOME desktop's screen reader, listens to the program on a
// desktop of the suite's own (the suite runs under dbus-run-session, with
// a window manager so that the window can be activated), with its speech
// off and every sentence it would speak written to its debug log as
// "SPEECH OUTPUT: '...'". The keys come from xdotool, as from a keyboard:
// a pick, a move, an illegal attempt, Escape, Tab off the board, a game won,
// a solve to its end and one stopped by Escape.
#include "AccessibilityBus.h"
#include "BoardPicture.h"
#include "GameWindow.h"

#include "platform/QtVersions.h"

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

// How Orca is set up and how it words what it speaks, where its releases
// differ (Debian 12 has Orca 43, Debian 13 Orca 48, Debian testing Orca
// 51), and how the program's news reaches it: an announcement where Qt has
// them, else a notification shown.
struct OrcaWording {
    int major = 0; // Orca's version, as `orca --version` tells it

    // Its settings: speech on, key echo off. Orca 43 and 48 take them as
    // options, with a folder of preferences of the desktop's own (the
    // place "{prefs}" stands for); Orca 51 has no such options and reads
    // them from GSettings (each a schema with its path, a key, a value).
    QStringList options;
    std::vector<QStringList> settings;
    // The line of its debug log once it listens.
    QByteArray listening;
    // The name of a push button's role.
    QString pushButton;
    // What ends a sentence of its own (a control's name and role): a full
    // stop, or nothing (Orca 51).
    QString stop;
    // The line of its debug log for an event of the program's put in its
    // queue, and the start of the line for one presented (or dropped) in
    // full (a pattern); empty where they are not told apart.
    QByteArray eventQueued;
    QRegularExpression eventFinished;
    // The line the alarm of --replace writes to the debug log two seconds
    // after the start; Orca 43 writes it elsewhere (not in the log).
    QByteArray replaceAlarm;

    // The window's name, when it is activated.
    QString window() const { return QStringLiteral("Tower of Hanoi") + stop; }

    // An unchecked check box getting the focus.
    QString checkBox(const QString &name) const { return name + QStringLiteral(" check box not checked") + stop; }

    bool joinsFocusSentences() const { return major >= 48; }
    // Orca 51 takes the events it has queued by their priority (an
    // announcement before a text's change, that before a selection's or a
    // name's), and which of a key's events are queued when it takes the
    // next depends on how soon the program sent them: the sentences of one
    // step come in an order of their own. Orca 43 and 48 take them as they
    // came.
    bool ordersByPriority() const { return major >= 51; }
    // Orca 51 says less of a control than Orca 48: no description that
    // repeats its name, a renamed button by its new name alone, no new
    // value of an edit changed by an arrow key.
    bool saysLess() const { return major >= 51; }

    // The sentences of the board on getting the focus: its name, role,
    // rods and description, one sentence each or all in one.
    QStringList board(int rods) const
    {
        const QString &description = kBoardDescription;
        const QString list = QStringLiteral("List with %1 items").arg(rods);
        if (joinsFocusSentences())
            return {QStringLiteral("Board ") + list + QLatin1Char(' ') + description};
        return {QStringLiteral("Board."), list + QLatin1Char('.'), description};
    }

    // The checked radio button getting the focus.
    QStringList radioButton(const QString &name) const
    {
        if (joinsFocusSentences())
            return {name + QStringLiteral(" selected radio button") + stop};
        return {name + QLatin1Char('.'), QStringLiteral("selected radio button")};
    }

    // A push button getting the focus.
    QString button(const QString &name) const { return name + QLatin1Char(' ') + pushButton + stop; }

    // The "Disks" field getting the focus, its text selected.
    QStringList disksField(int disks) const
    {
        if (joinsFocusSentences())
            return {QStringLiteral("Disks text") + stop, QStringLiteral("%1 selected").arg(disks) + stop};
        // Orca 43 speaks the selection's event before the focus.
        return {QString::number(disks), QStringLiteral("selected"), QStringLiteral("Disks text."),
                QStringLiteral("selected.")};
    }

    // The "Disks" field set to `disks` by an arrow key; `first` for the
    // first change, which drops the selection.
    QStringList disksChanged(int disks, bool first) const
    {
        QStringList said;
        // Orca's own message, with its full stop.
        if (first)
            said << QStringLiteral("Text unselected.");
        // Orca 48 reads the new value; Orca 51 does not.
        if (joinsFocusSentences() && !saysLess())
            said << QString::number(disks);
        return said;
    }

    // The list of moves getting the focus, with `moves` items.
    QStringList movesList(int moves) const
    {
        const QString list = QStringLiteral("List with %1 items").arg(moves);
        // Orca 48 and 51 say the name and the role with the number of items
        // in one sentence. (Orca 48 said the name once more at the end for
        // Qt's own accessible object of the list, not for the program's
        // own, which holds an assistive tool's selection to the end of a
        // move.)
        if (joinsFocusSentences())
            return {QStringLiteral("List of moves ") + list};
        return {QStringLiteral("List of moves."), list + QLatin1Char('.')};
    }

    // What Orca 48 and 51 speak of the focused object's own changes, which
    // Orca 43 leaves unsaid (with Qt 6.4): the focused button renamed, with
    // its role (Orca 48) or its new name alone (Orca 51).
    QStringList focusedButtonRenamed(const QString &name) const
    {
        if (saysLess())
            return {name};
        return joinsFocusSentences() ? QStringList{button(name)} : QStringList{};
    }

    // The program's news.
    QStringList news(const QString &text) const
    {
#if HANOI_QT_HAS_ANNOUNCEMENTS
        return {text};
#else
        if (joinsFocusSentences())
            return {QStringLiteral("notification"), text};
        // Orca 43 ends the sentence with a full stop unless it ends with
        // punctuation already.
        return {QStringLiteral("notification ") + text + (text.back().isPunct() ? QString() : QStringLiteral("."))};
#endif
    }

    static inline const QString kBoardDescription = QStringLiteral(
        "To convert a disk click on then first output column and then on the target column. Keys: A, B, C, D or 1 "
        "to 4 act as a click on that rod (D and 4 with four rods); Esc stops a solve or drops the picked disk; "
        "Ctrl+Q closes the window. Disk sizes count from 1, the smallest.");
};

// The wording of the Orca installed, read once.
const OrcaWording &wording()
{
    static const OrcaWording installed = [] {
        OrcaWording w;
        const ToolResult version = RunTool(QStringLiteral("orca"), {QStringLiteral("--version")});
        static const QRegularExpression number(QStringLiteral("(\\d+)\\.\\d+"));
        if (const QRegularExpressionMatch match = number.match(QString::fromUtf8(version.out)); match.hasMatch())
            w.major = match.captured(1).toInt();
        // Orca 48 renamed the start of its event loop and the role.
        w.listening = w.major >= 48 ? "ORCA: Starting Atspi main event loop" : "ORCA: Starting registry";
        w.pushButton = w.major >= 48 ? QStringLiteral("button") : QStringLiteral("push button");
        w.stop = QStringLiteral(".");
        if (w.major >= 48) {
            w.eventQueued = "EVENT MANAGER: Queued ";
            w.eventFinished = QRegularExpression(QStringLiteral("^\\^{5} FINISHED PRIORITY-"),
                                                 QRegularExpression::MultilineOption);
            w.replaceAlarm = "INFO: Timeout cleaning up";
        }
        if (w.major >= 51) {
            // Orca 51 keeps its settings in GSettings, one schema per
            // part of it, at the default profile's paths.
            w.settings = {{QStringLiteral("org.gnome.Orca.Speech:/org/gnome/orca/default/speech/"),
                           QStringLiteral("enable"), QStringLiteral("true")},
                          {QStringLiteral("org.gnome.Orca.TypingEcho:/org/gnome/orca/default/typing-echo/"),
                           QStringLiteral("key-echo"), QStringLiteral("false")}};
            // It marks a finished event with its priority's name
            // ("FINISHED LOW -PRIORITY OBJECT EVENT").
            w.eventFinished = QRegularExpression(QStringLiteral("^\\^{5} FINISHED \\w+ -PRIORITY OBJECT EVENT "),
                                                 QRegularExpression::MultilineOption);
            // It ends its own sentences with no full stop.
            w.stop.clear();
        } else {
            w.options = {QStringLiteral("--enable"), QStringLiteral("speech"), QStringLiteral("--disable"),
                         QStringLiteral("key-echo"), QStringLiteral("--user-prefs"), QStringLiteral("{prefs}")};
        }
        return w;
    }();
    return installed;
}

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
        // Orca 51 keeps files of its own (its customizations, sounds,
        // extensions) in the data folder.
        const std::pair<const char *, const char *> places[] = {{"XDG_CONFIG_HOME", "config"},
                                                                {"XDG_CACHE_HOME", "cache"},
                                                                {"XDG_DATA_HOME", "data"},
                                                                {"XDG_RUNTIME_DIR", "runtime"}};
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
        // Speech is on, for Orca 48 logs only the sentences it would send
        // to a speech server (messages and announcements not at all with
        // speech off); but no speech server runs: speech-dispatcher's
        // client is sent to a socket where none listens and finds no
        // program to start one, so Orca has no server and logs every
        // sentence instead.
        const std::pair<const char *, QString> speech[] = {
            {"SPEECHD_ADDRESS", QStringLiteral("unix_socket:") + folder_.filePath(QStringLiteral("no-speech-dispatcher"))},
            {"SPEECHD_CMD", folder_.filePath(QStringLiteral("no-speech-dispatcher-program"))}};
        for (const auto &[variable, value] : speech) {
            replaced_.emplace_back(variable, qgetenv(variable));
            qputenv(variable, QFile::encodeName(value));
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
        if (wording().major == 0)
            return testing::AssertionFailure() << "cannot read Orca's version from orca --version";
        // Orca's own settings, where it reads them from GSettings.
        for (const QStringList &setting : wording().settings)
            if (testing::AssertionResult done = run(QStringLiteral("gsettings"), QStringList{QStringLiteral("set")} + setting);
                !done)
                return done;

        if (testing::AssertionResult started = StartWindowManager(windowManager_); !started)
            return started;

        if (testing::AssertionResult started = StartAccessibilityBus(); !started)
            return started;

        // Orca writes its debug log through a buffer of its own, so that a
        // file holds a sentence only once more has followed; to a terminal
        // it writes line by line. So it runs in one (util-linux's script),
        // its debug log being the terminal, whose transcript is the log.
        // The command is a line for the shell; the folder's name is quoted.
        QStringList orca{QStringLiteral("orca"), QStringLiteral("--replace")};
        for (const QString &option : wording().options)
            orca << (option == QStringLiteral("{prefs}")
                         ? QLatin1Char('\'') + folder_.filePath(QStringLiteral("orca")) + QLatin1Char('\'')
                         : option);
        orca << QStringLiteral("--debug-file=/dev/tty");
        orca_.setStandardInputFile(QProcess::nullDevice());
        orca_.setStandardOutputFile(QProcess::nullDevice());
        orca_.setStandardErrorFile(QProcess::nullDevice());
        // Orca's log grows, or it ends.
        ChangeWatch changes;
        changes.watchFolder(folder_.path());
        orca_.start(QStringLiteral("script"), {QStringLiteral("--quiet"), QStringLiteral("--flush"),
                                               QStringLiteral("--command"), orca.join(QLatin1Char(' ')), logPath()});
        if (!orca_.waitForStarted(kDeadlineMs))
            return testing::AssertionFailure() << "cannot start orca under script";
        changes.watchProcess(orca_.processId());
        // Orca listens once it has started the accessibility registry's
        // event loop. Its --replace also sets an alarm for two seconds
        // after the start, whose handler writes to the debug log: fired
        // while Orca writes the log itself, it raises ("reentrant call
        // inside BufferedWriter") in the middle of the event in hand, which
        // then goes unsaid (a focus change silent). So the steps begin once
        // the alarm's line is in the log (where the alarm writes there).
        const QByteArray &alarm = wording().replaceAlarm;
        const QDeadlineTimer deadline(kDeadlineMs);
        for (QByteArray log = ReadFile(logPath());
             !log.contains(wording().listening) || (!alarm.isEmpty() && !log.contains(alarm));
             log = ReadFile(logPath())) {
            if (orca_.state() == QProcess::NotRunning || orca_.waitForFinished(0))
                return testing::AssertionFailure() << "orca ended: " << ReadFile(logPath()).right(2000).toStdString();
            if (deadline.hasExpired())
                return testing::AssertionFailure() << "orca did not start its registry within " << kDeadlineMs << " ms";
            changes.wait(deadline);
        }
        return testing::AssertionSuccess();
    }

    // Whether Orca has presented every event of the program's it has
    // queued. Orca 48 takes keys apart from the program's events: a key
    // pressed while it still works through the events of the step before
    // reaches the program first, and Orca then reads the program as the
    // key left it (the "Disks" field's selection already dropped when Orca
    // comes to the event that made it, so that the key's own drop goes
    // unsaid). Orca 43 takes keys into the same queue as the events, in
    // order: nothing to wait for.
    testing::AssertionResult presentedAll() const
    {
        const OrcaWording &say = wording();
        if (say.eventQueued.isEmpty())
            return testing::AssertionSuccess();
        const QByteArray log = ReadFile(logPath());
        const qsizetype queued = log.count(say.eventQueued);
        qsizetype finished = 0;
        for (auto matches = say.eventFinished.globalMatch(QString::fromUtf8(log)); matches.hasNext(); matches.next())
            ++finished;
        return queued == finished ? testing::AssertionSuccess()
                                  : testing::AssertionFailure() << "Orca has presented " << finished << " of the "
                                                                << queued << " events queued";
    }

    // Keeps a copy of Orca's debug log so far, to read why a step failed.
    void keepLog(const QString &path) const
    {
        QFile::remove(path);
        QFile::copy(logPath(), path);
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

    // The folder of Orca's log, which grows as Orca speaks.
    QString logFolder() const { return folder_.path(); }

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

// A key pressed (as xdotool names it: "a", "Tab", "shift+Tab"; none for
// a step that only waits), and every sentence Orca must speak after it, in
// order; "{n}" in a sentence stands for a number, "{n} moves" for a count
// of moves with its noun ("1 move", "12 moves").
struct Step {
    const char *key;
    QStringList heard;
};

// The sentences of several parts, one after the other.
QStringList Said(std::initializer_list<QStringList> parts)
{
    QStringList all;
    for (const QStringList &part : parts)
        all += part;
    return all;
}

bool Matches(const QString &sentence, const QString &expected)
{
    if (!expected.contains(QStringLiteral("{n}")))
        return sentence == expected;
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(expected)
            .replace(QStringLiteral("\\{n\\}\\ moves"), QStringLiteral("(?:1 move|(?!1 )\\d+ moves)"))
            .replace(QStringLiteral("\\{n\\}"), QStringLiteral("\\d+"))));
    return pattern.match(sentence).hasMatch();
}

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
        game.watchFolder(desktop_->logFolder());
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
            active = hearsAmong(wording().window(), kDeadlineMs / 4);
        }
        ASSERT_TRUE(active);
        // The focus at start.
        ASSERT_TRUE(hears({listCheckBoxFocused()}));
    }

    void TearDown() override
    {
        if (!started_)
            return;
        std::printf("Orca spoke:\n  %s\n",
                    desktop_->spoken().mid(first_).join(QStringLiteral("\n  ")).toLocal8Bit().constData());
        if (HasFailure()) {
            const QString kept = QDir::temp().filePath(QStringLiteral("orca-failed-%1.log")
                                                           .arg(QString::fromUtf8(testing::UnitTest::GetInstance()
                                                                                      ->current_test_info()
                                                                                      ->name())));
            desktop_->keepLog(kept);
            std::printf("Orca's debug log: %s\n", kept.toLocal8Bit().constData());
        }
    }

    // Waits until Orca has spoken `sentence` (matched as a step's are)
    // since the last sentences heard, whatever came before it.
    testing::AssertionResult hearsAmong(const QString &sentence, int deadlineMs = kDeadlineMs)
    {
        qsizetype at = -1;
        const testing::AssertionResult heard = game.waitUntil([&] {
            const QStringList sentences = desktop_->spoken().mid(heard_);
            const auto found = std::find_if(sentences.begin(), sentences.end(),
                                            [&](const QString &spoken) { return Matches(spoken, sentence); });
            at = found - sentences.begin();
            return found != sentences.end() ? testing::AssertionSuccess()
                                            : testing::AssertionFailure() << "not heard: " << sentence.toStdString();
        }, deadlineMs);
        if (heard)
            heard_ += at + 1;
        return heard;
    }

    // Waits until Orca has spoken as many sentences as `expected` holds
    // since the last ones heard; they must be those, in that order where
    // Orca keeps the order of the events (OrcaWording::ordersByPriority).
    testing::AssertionResult hears(const QStringList &expected)
    {
        QStringList sentences;
        const testing::AssertionResult spoke = game.waitUntil([&] {
            sentences = desktop_->spoken().mid(heard_);
            // The window's name, which Orca speaks again whenever the
            // window manager activates the window anew, is no step's.
            sentences.removeAll(wording().window());
            return sentences.size() >= expected.size()
                ? testing::AssertionSuccess()
                : testing::AssertionFailure() << sentences.size() << " of " << expected.size() << " sentences spoken";
        });
        const auto describe = [&] {
            return "\nexpected:\n  " + expected.join(QStringLiteral("\n  ")).toStdString() + "\nspoken:\n  "
                + sentences.join(QStringLiteral("\n  ")).toStdString();
        };
        if (!spoke)
            return testing::AssertionFailure() << spoke.message() << describe();
        if (wording().ordersByPriority()) {
            // Each sentence expected is one of those spoken, each spoken
            // one only once.
            QStringList unmatched = sentences.mid(0, expected.size());
            for (const QString &sentence : expected) {
                const auto found = std::find_if(unmatched.begin(), unmatched.end(),
                                                [&](const QString &spoken) { return Matches(spoken, sentence); });
                if (found == unmatched.end())
                    return testing::AssertionFailure() << "not among the sentences spoken: " << sentence.toStdString()
                                                       << describe();
                unmatched.erase(found);
            }
        } else {
            for (qsizetype i = 0; i < expected.size(); ++i)
                if (!Matches(sentences[i], expected[i]))
                    return testing::AssertionFailure() << "sentence " << i + 1 << " differs" << describe();
        }
        const QStringList all = desktop_->spoken();
        for (qsizetype counted = 0; counted < expected.size(); ++heard_)
            if (all[heard_] != wording().window())
                ++counted;
        return testing::AssertionSuccess();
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

    static testing::AssertionResult press(const char *key)
    {
        if (const QString error = PressKeys(QString::fromLatin1(key)); !error.isEmpty())
            return testing::AssertionFailure() << error.toStdString();
        return testing::AssertionSuccess();
    }

    // Presses `key` once Orca has heard the step before to its end.
    void pressOnceHeard(const char *key)
    {
        ASSERT_TRUE(game.waitUntil([] { return desktop_->presentedAll(); }));
        ASSERT_TRUE(press(key));
    }

    void play(const std::vector<Step> &steps)
    {
        for (const Step &step : steps) {
            SCOPED_TRACE(std::string("key ") + (step.key ? step.key : "(none)"));
            if (step.key) {
                ASSERT_NO_FATAL_FAILURE(pressOnceHeard(step.key));
            }
            ASSERT_TRUE(hears(step.heard));
        }
    }

    // A key whose only sentences are the program's news.
    static Step News(const char *key, const QString &news) { return {key, wording().news(news)}; }

    // A rod key that gives the board the focus: Orca reads the board (of
    // three rods), then the key's news.
    static Step BoardFocusedBy(const char *key, const QString &news)
    {
        return {key, Said({wording().board(3), wording().news(news)})};
    }

    // The panel from "Show list of moves" to "Solution", by Tab.
    static std::vector<Step> TabToSolution()
    {
        const OrcaWording &say = wording();
        return {{"Tab", {say.checkBox(QStringLiteral("Animated moves"))}},
                {"Tab", say.radioButton(QStringLiteral("3 rods"))},
                {"Tab", {say.button(QStringLiteral("Reset"))}},
                {"Tab", {say.button(QStringLiteral("Solution"))}}};
    }

    // From "Solution", Tab to "Disks" (5 at the start), `key` ("Up" or
    // "Down") twice, each press a new game of `change` disks more, and
    // Shift+Tab back to "Solution".
    static std::vector<Step> DisksByArrowKey(const char *key, int change)
    {
        const OrcaWording &say = wording();
        const auto newGame = [&](int disks, bool first) {
            return Step{key, Said({say.disksChanged(disks, first),
                                   say.news(QStringLiteral("New game: %1 disks on rod A, 3 rods").arg(disks))})};
        };
        return {{"Tab", say.disksField(5)},
                newGame(5 + change, true),
                newGame(5 + 2 * change, false),
                {"shift+Tab", {say.button(QStringLiteral("Solution"))}}};
    }

    // The "Show list of moves" check box getting the focus, unchecked.
    static QString listCheckBoxFocused() { return wording().checkBox(QStringLiteral("Show list of moves")); }
    static ScreenReaderDesktop *desktop_;
    static testing::AssertionResult started_;
    GameWindow game;
    qsizetype first_ = 0; // the sentences spoken before this test
    qsizetype heard_ = 0; // the sentences spoken before the ones looked for
};

ScreenReaderDesktop *Orca::desktop_ = nullptr;
testing::AssertionResult Orca::started_ = testing::AssertionFailure() << "the desktop was not started";

TEST_F(Orca, EveryStepOnTheBoardIsSpokenAndTabLeavesTheBoard)
{
    const OrcaWording &say = wording();
    ASSERT_NO_FATAL_FAILURE(play({
        // The first rod key gives the board the focus: Orca reads it, and
        // the pick.
        BoardFocusedBy("a", QStringLiteral("A picked, 5 disks, top disk size 1")),
        News("c", QStringLiteral("Move 1: A to C. A: 4 disks, top disk size 2. C: 1 disk, size 1")),
        News("a", QStringLiteral("A picked, 4 disks, top disk size 2")),
        News("a", QStringLiteral("Fehler: A to A, counted as move 2")),
        News("a", QStringLiteral("A picked, 4 disks, top disk size 2")),
        News("Escape", QStringLiteral("A no longer picked")),
        // Tab leaves the board for the first control of the panel;
        {"Tab", {listCheckBoxFocused()}},
        BoardFocusedBy("b", QStringLiteral("B is empty, nothing picked")),
        // Shift+Tab for the last.
        {"shift+Tab", say.movesList(2)},
    }));
}

TEST_F(Orca, AGameWonByKeysIsSpokenWithItsMoves)
{
    // Three disks, set with the arrow keys in "Disks"; back to "Solution".
    ASSERT_NO_FATAL_FAILURE(play(TabToSolution()));
    ASSERT_NO_FATAL_FAILURE(play(DisksByArrowKey("Down", -1)));
    // The shortest game, move by move.
    ASSERT_NO_FATAL_FAILURE(play({
        BoardFocusedBy("a", QStringLiteral("A picked, 3 disks, top disk size 1")),
        News("c", QStringLiteral("Move 1: A to C. A: 2 disks, top disk size 2. C: 1 disk, size 1")),
        News("a", QStringLiteral("A picked, 2 disks, top disk size 2")),
        News("b", QStringLiteral("Move 2: A to B. A: 1 disk, size 3. B: 1 disk, size 2")),
        News("c", QStringLiteral("C picked, 1 disk, size 1")),
        News("b", QStringLiteral("Move 3: C to B. C: empty. B: 2 disks, top disk size 1")),
        News("a", QStringLiteral("A picked, 1 disk, size 3")),
        News("c", QStringLiteral("Move 4: A to C. A: empty. C: 1 disk, size 3")),
        News("b", QStringLiteral("B picked, 2 disks, top disk size 1")),
        News("a", QStringLiteral("Move 5: B to A. B: 1 disk, size 2. A: 1 disk, size 1")),
        News("b", QStringLiteral("B picked, 1 disk, size 2")),
        News("c", QStringLiteral("Move 6: B to C. B: empty. C: 2 disks, top disk size 2")),
        News("a", QStringLiteral("A picked, 1 disk, size 1")),
        News("c", QStringLiteral("Move 7: A to C. A: empty. C: 3 disks, top disk size 1. You won in 7 moves (the "
                                 "minimum is 7)")),
        // The win is told once: the next sentence is Tab's.
        {"Tab", {listCheckBoxFocused()}},
    }));
}

TEST_F(Orca, ASolveIsSpokenAtItsStartAndItsEndAndWhenEscapeStopsIt)
{
    const OrcaWording &say = wording();
    // "Solution" from the keyboard, for the five disks at start.
    ASSERT_NO_FATAL_FAILURE(play(TabToSolution()));
    ASSERT_NO_FATAL_FAILURE(play({
        // The button becomes "Stop" while the solve runs.
        {"Return", Said({say.focusedButtonRenamed(QStringLiteral("Stop")),
                         say.news(QStringLiteral("Solve started: 5 disks to rod C in 31 moves"))})},
        {nullptr, Said({say.focusedButtonRenamed(QStringLiteral("Solution")),
                        say.news(QStringLiteral("Solve ended: the tower stands on rod C after 31 moves"))})},
    }));

    // Seven disks, a solve long enough to stop, and Escape once it moves.
    ASSERT_NO_FATAL_FAILURE(play(DisksByArrowKey("Up", 1)));
    ASSERT_TRUE(waitForBoard([](const QImage &picture) { return ShowsBoard(picture, GameModel::Start(7)); }));
    ASSERT_NO_FATAL_FAILURE(pressOnceHeard("Return"));
    ASSERT_TRUE(waitForBoard([](const QImage &picture) {
        return ShowsBoard(picture, GameModel::Start(7)) ? testing::AssertionFailure() << "the solve has not moved yet"
                                                    : testing::AssertionSuccess();
    }));
    ASSERT_TRUE(press("Escape"));
    EXPECT_TRUE(hears(Said({say.focusedButtonRenamed(QStringLiteral("Stop")),
                            say.news(QStringLiteral("Solve started: 7 disks to rod C in 127 moves")),
                            say.focusedButtonRenamed(QStringLiteral("Solution")),
                            say.news(QStringLiteral("Solve stopped after {n} moves"))})));
}

TEST_F(Orca, ANewsRightAfterAnotherIsSpokenToo)
{
    const OrcaWording &say = wording();
    ASSERT_NO_FATAL_FAILURE(play(TabToSolution()));
    // A solve started and stopped by Escape a few milliseconds later: two
    // news in a row, while the focus stays on the button. What Orca says of
    // the button's captions in between depends on how soon it gets to them.
    ASSERT_NO_FATAL_FAILURE(pressOnceHeard("Return Escape"));
    EXPECT_TRUE(hearsAmong(say.news(QStringLiteral("Solve started: 5 disks to rod C in 31 moves")).constLast()));
    EXPECT_TRUE(hearsAmong(say.news(QStringLiteral("Solve stopped after {n} moves")).constLast()));
}

} // namespace
} // namespace realwindow
