// Keys held down on a real X server, which repeats a held key 660 ms after
// its press and then 25 times a second, each repeat a release and a press.
// Qt marks a repeat as such only when both reach it together, and on Xvfb
// many do not (every one, on an idle server of these machines): a held key
// acts once all the same.
#include "RealWindowTest.h"

#include <QDeadlineTimer>
#include <QFile>

namespace realwindow {
namespace {

using HeldKeys = RealWindowTest;

constexpr int kHoldMs = 2000; // about 33 repeats

testing::AssertionResult RunKeyTool(const QStringList &arguments)
{
    const ToolResult result = RunTool(QStringLiteral("xdotool"), arguments);
    if (!result.ok())
        return testing::AssertionFailure() << result.describe(QStringLiteral("xdotool"), arguments).toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult PressAndHold(const QString &key) { return RunKeyTool({QStringLiteral("keydown"), key}); }
testing::AssertionResult LetGo(const QString &key) { return RunKeyTool({QStringLiteral("keyup"), key}); }
testing::AssertionResult Tap(const QString &key) { return RunKeyTool({QStringLiteral("key"), key}); }

auto BoardShown(const GameModel &board)
{
    return [board](const QImage &picture) { return ShowsBoard(picture, board); };
}

TEST_F(HeldKeys, ARodKeyPicksOnceAndTriesNothing)
{
    ASSERT_EQ(FocusWindow(game.windowId()), QString());
    const GameModel start = GameModel::Start(5);
    ASSERT_TRUE(PressAndHold(QStringLiteral("a")));
    Pause(kHoldMs);
    ASSERT_TRUE(LetGo(QStringLiteral("a")));
    // Every repeat after the first press would try A onto A, and drop the
    // pick or take it again.
    ASSERT_TRUE(game.waitForPicture(BoardShown(start.pickedRod(1))));

    ASSERT_TRUE(Tap(QStringLiteral("c")));
    ASSERT_TRUE(game.waitForPicture(BoardShown(start.moved(1, 3))));

    // The list holds the one move, as its file shows.
    ASSERT_TRUE(game.click(FirstListLine()));
    EXPECT_TRUE(game.waitForFile(game.moveListFile(), "1\tA to C\r\n"));
}

// The 262,143 moves of 18 disks: each save writes 3.8 MB.
TEST_F(HeldKeys, DownInALongListMovesTheLineOnAndSavesOnce)
{
    constexpr int kDisks = 18;
    ASSERT_NO_FATAL_FAILURE(tick(controls::kRect<"c12">));
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit2">, QStringLiteral("-1")));
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit1">, QString::number(kDisks)));
    ASSERT_TRUE(game.click(controls::kRect<"Button2">.center()));
    const GameModel solved = GameModel::TowerOn(3, kDisks);
    ASSERT_TRUE(game.waitForPicture(BoardShown(solved), nullptr, kSolveDeadlineMs));

    // A click on the first line saves the list and gives the list the focus.
    const QString file = game.moveListFile();
    const QByteArray expected = SavedList(ThreeRodSolutionLines(kDisks));
    ASSERT_TRUE(game.click(FirstListLine()));
    ASSERT_TRUE(game.waitForFile(file, expected));
    ASSERT_TRUE(QFile::remove(file));
    QImage before;
    ASSERT_TRUE(game.waitForPicture([](const QImage &) { return testing::AssertionSuccess(); }, &before));

    // The first press saves; the file is taken away at once, and nothing
    // may write it again while the key is held.
    QDeadlineTimer held(kHoldMs);
    ASSERT_TRUE(PressAndHold(QStringLiteral("Down")));
    const bool savedAtPress = game.waitUntil([&] {
        return QFile::exists(file) ? testing::AssertionSuccess() : testing::AssertionFailure() << "not saved";
    });
    const QByteArray firstSave = ReadFile(file);
    QFile::remove(file);
    Pause(static_cast<int>(held.remainingTime()));
    ASSERT_TRUE(LetGo(QStringLiteral("Down")));
    EXPECT_TRUE(savedAtPress) << "the first press did not save the list";
    EXPECT_TRUE(firstSave == expected) << "the first press saved " << firstSave.size() << " bytes";

    // A pick of C: once it shows, every repeat before it has been handled.
    ASSERT_TRUE(Tap(QStringLiteral("c")));
    QImage after;
    ASSERT_TRUE(game.waitForPicture(BoardShown(solved.pickedRod(3)), &after));
    EXPECT_FALSE(QFile::exists(file)) << "a repeat or the release saved the list again";
    EXPECT_NE(before.copy(controls::kRect<"lb2">), after.copy(controls::kRect<"lb2">))
        << "the held key did not move the line";

    // The next press saves again, once the list has the focus back from
    // the board that the pick gave it to.
    ASSERT_TRUE(Tap(QStringLiteral("shift+Tab")));
    ASSERT_TRUE(Tap(QStringLiteral("Down")));
    EXPECT_TRUE(game.waitForFile(file, expected));
}

} // namespace
} // namespace realwindow
