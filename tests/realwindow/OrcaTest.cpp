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
#include "OrcaDesktop.h"

#include "platform/QtVersions.h"

#include <QDir>
#include <QMargins>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace realwindow {
namespace {

// How Orca words what it speaks, where its releases differ (Debian 12 has
// Orca 43, Debian 13 Orca 48, Debian testing Orca 51; how it is set up is
// OrcaDesktop.h's), and how the program's news reaches it: an announcement
// where Qt has them, else a notification shown.
struct OrcaWording {
    int major = 0; // Orca's version, as `orca --version` tells it

    // The name of a push button's role.
    QString pushButton;
    // What ends a sentence of its own (a control's name and role): a full
    // stop, or nothing (Orca 51).
    QString stop;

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
        w.major = InstalledOrca().major;
        // Orca 48 renamed the role.
        w.pushButton = w.major >= 48 ? QStringLiteral("button") : QStringLiteral("push button");
        // Orca 51 ends its own sentences with no full stop.
        w.stop = w.major >= 51 ? QString() : QStringLiteral(".");
        return w;
    }();
    return installed;
}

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
