// "Solution": the solver builds the tower on rod C, animated or not, and a
// click on the list of moves saves the moves it made.
#include "RealWindowTest.h"

#include <QFile>

namespace realwindow {
namespace {

using Solve = RealWindowTest;
using MoveListFile = RealWindowTest;

auto ShowsBoardOf(const GameModel &board)
{
    return [board](const QImage &picture) { return ShowsBoard(picture, board); };
}

GameModel Solved(int disks)
{
    return GameModel::TowerOn(3, disks);
}

TEST_F(Solve, AnimatedSolutionOfThreeDisksEndsWithTheTowerOnRodC)
{
    // Two steps down with the disks' up-down, each a new game.
    const QPoint downArrow(controls::kRect<"UpDown1">.center().x(), controls::kRect<"UpDown1">.bottom() - 4);
    for (int disks : {4, 3}) {
        ASSERT_TRUE(game.click(downArrow));
        ASSERT_TRUE(game.waitForPicture(ShowsBoardOf(GameModel::Start(disks)))) << disks << " disks after a step down";
    }
    ASSERT_NO_FATAL_FAILURE(tick(controls::kRect<"CB1">));
    ASSERT_TRUE(game.click(controls::kRect<"Button2">.center()));

    EXPECT_TRUE(game.waitForPicture(ShowsBoardOf(Solved(3)), nullptr, kSolveDeadlineMs));
}

TEST_F(MoveListFile, ClickOnTheListSavesTheMovesOfTheLastSolve)
{
    const QString file = game.moveListFile();
    // A click on the empty list saves nothing; it is handled before the
    // solve below starts, so the file's absence is checked after that.
    ASSERT_TRUE(game.click(controls::kRect<"lb2">.center()));

    ASSERT_NO_FATAL_FAILURE(tick(controls::kRect<"c12">));
    // Delay factor -1: no drawing and no pause during the solve.
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit2">, QStringLiteral("-1")));

    // Five disks, then three: the second save replaces the longer file.
    for (int disks : {5, 3}) {
        SCOPED_TRACE(testing::Message() << disks << " disks");
        ASSERT_TRUE(game.typeInto(controls::kRect<"Edit1">, QString::number(disks)));
        ASSERT_TRUE(game.click(controls::kRect<"Button2">.center()));
        ASSERT_TRUE(game.waitForPicture(ShowsBoardOf(Solved(disks)), nullptr, kSolveDeadlineMs));
        if (disks == 5) {
            EXPECT_FALSE(QFile::exists(file)) << "a click on the empty list wrote the file";
        }

        ASSERT_TRUE(game.click(FirstListLine()));
        EXPECT_TRUE(game.waitForFile(file, SavedList(ThreeRodSolutionLines(disks))));
    }
}

} // namespace
} // namespace realwindow
