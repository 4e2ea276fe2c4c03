// The texts a screen reader is told, as texts: the board's report (the
// rods' names and descriptions, the pick, the board's description, the
// same before and after a won game) and the news of every step of the
// play and of a solve, their counts in full in the digit groups of the
// user's locale. Each board is set up as the game sets it up: a new game,
// then the player's clicks.
#include "display/SpokenTexts.h"
#include "puzzle/ManualMove.h"
#include "puzzle/Reset.h"
#include "puzzle/State.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hanoi {
namespace {

// A game: its rods, its disks and the player's clicks on rods from 1 (0 for
// a click on no rod).
struct SpokenGame {
    bool fourRods;
    int disks;
    std::vector<int> clicks;
};

// Three disks to C in seven moves, and to D in five.
const std::vector<int> kShortestOnThreeRods = {1, 3, 1, 2, 3, 2, 1, 3, 2, 1, 2, 3, 1, 3};
const std::vector<int> kShortestOnFourRods = {1, 2, 1, 3, 1, 4, 3, 4, 2, 4};

class SpokenTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetState();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        ResetState();
        QLocale::setDefault(localeBefore_);
    }

    // Sets `game` up, with no pick left from the one before, and plays its
    // clicks; the outcome of the last one.
    static ClickOutcome play(const SpokenGame &game)
    {
        ResetState();
        NewGame(game.fourRods, game.disks);
        ClickOutcome last;
        for (int rod : game.clicks)
            last = ClickRod(game.fourRods, rod);
        return last;
    }

private:
    const QLocale localeBefore_;
};

const std::string kSizesNote = "Disk sizes count from 1, the smallest.";

// ---------------------------------------------------------------------------
// The board's report

struct ReportCase {
    const char *name;
    SpokenGame game;
    std::vector<std::pair<std::string, std::string>> rods; // name, description
    int picked;
};

TEST_F(SpokenTexts, TheReportTellsEachRodInPlayThePickAndTheBoard)
{
    const std::string noDisks = "No disks";
    const std::vector<std::pair<std::string, std::string>> towerOnA = {
        {"Rod A: 5 disks, top disk size 1", "Sizes from the bottom up: 5, 4, 3, 2, 1"},
        {"Rod B: empty", noDisks},
        {"Rod C: empty", noDisks}};
    const ReportCase cases[] = {
        {"the first game", {false, 5, {}}, towerOnA, 0},
        {"a pick", {false, 5, {1}}, towerOnA, 1},
        {"a pick of an empty rod", {false, 5, {2}}, towerOnA, 0},
        {"two moves", {false, 5, {1, 3, 1, 2}},
         {{"Rod A: 3 disks, top disk size 3", "Sizes from the bottom up: 5, 4, 3"},
          {"Rod B: 1 disk, size 2", "Sizes from the bottom up: 2"},
          {"Rod C: 1 disk, size 1", "Sizes from the bottom up: 1"}},
         0},
        {"four rods, D picked", {true, 3, {1, 4, 4}},
         {{"Rod A: 2 disks, top disk size 2", "Sizes from the bottom up: 3, 2"},
          {"Rod B: empty", noDisks},
          {"Rod C: empty", noDisks},
          {"Rod D: 1 disk, size 1", "Sizes from the bottom up: 1"}},
         4},
        {"a game won", {true, 3, kShortestOnFourRods},
         {{"Rod A: empty", noDisks},
          {"Rod B: empty", noDisks},
          {"Rod C: empty", noDisks},
          {"Rod D: 3 disks, top disk size 1", "Sizes from the bottom up: 3, 2, 1"}},
         0},
    };
    for (const ReportCase &c : cases) {
        SCOPED_TRACE(c.name);
        play(c.game);
        const BoardReport report = ReportBoard(c.game.fourRods, QStringLiteral("Click."));
        std::vector<std::pair<std::string, std::string>> rods;
        for (const BoardReport::Rod &rod : report.rods)
            rods.emplace_back(rod.name.toStdString(), rod.description.toStdString());
        EXPECT_EQ(rods, c.rods);
        EXPECT_EQ(report.picked, c.picked);
        // The same through a game, won or not: a screen reader speaks the
        // focused board's new description, and the win is the move's news.
        EXPECT_EQ(report.description.toStdString(), "Click. " + kSizesNote);
    }
}

// ---------------------------------------------------------------------------
// The news of the player's clicks

struct ClickNewsCase {
    const char *name;
    SpokenGame game;
    std::int64_t wonInMoves;
    std::string news; // of the last click
};

TEST_F(SpokenTexts, EachClickIsToldWithItsRodsAndMoves)
{
    const ClickNewsCase cases[] = {
        {"a pick", {false, 5, {1}}, 0, "A picked, 5 disks, top disk size 1"},
        {"a move", {false, 5, {1, 3}}, 0, "Move 1: A to C. A: 4 disks, top disk size 2. C: 1 disk, size 1"},
        {"the next pick", {false, 5, {1, 3, 1}}, 0, "A picked, 4 disks, top disk size 2"},
        {"an illegal attempt onto a smaller disk", {false, 5, {1, 3, 1, 3}}, 0, "Fehler: A to C, counted as move 2"},
        {"an attempt onto the same rod", {false, 5, {1, 1}}, 0, "Fehler: A to A, counted as move 1"},
        {"a pick of an empty rod", {false, 5, {2}}, 0, "B is empty, nothing picked"},
        {"a first click on no rod", {false, 5, {0}}, 0, "No rod there, nothing picked"},
        {"a move onto the fourth rod", {true, 3, {1, 4}}, 0,
         "Move 1: A to D. A: 2 disks, top disk size 2. D: 1 disk, size 1"},
        {"a pick on the fourth rod", {true, 3, {1, 4, 4}}, 0, "D picked, 1 disk, size 1"},
        {"the move that wins on three rods", {false, 3, kShortestOnThreeRods}, 7,
         "Move 7: A to C. A: empty. C: 3 disks, top disk size 1. You won in 7 moves (the minimum is 7)"},
        {"the move that wins on four rods", {true, 3, kShortestOnFourRods}, 5,
         "Move 5: B to D. B: empty. D: 3 disks, top disk size 1. You won in 5 moves (the minimum is 5)"},
        {"a move that wins again, in more moves", {false, 3, kShortestOnThreeRods}, 9,
         "Move 7: A to C. A: empty. C: 3 disks, top disk size 1. You won in 9 moves (the minimum is 7)"},
    };
    for (const ClickNewsCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ClickOutcome outcome = play(c.game);
        EXPECT_EQ(ClickNews(outcome, c.game.fourRods, c.wonInMoves).toStdString(), c.news);
    }
}

TEST_F(SpokenTexts, AClickThatASolveIgnoresTellsNothing)
{
    NewGame(false, 5);
    Idle = false;
    const ClickOutcome outcome = ClickRod(false, 1);
    ASSERT_EQ(outcome.kind, ClickOutcome::Kind::Ignored);
    EXPECT_EQ(ClickNews(outcome, false, 0), QString());
}

// ---------------------------------------------------------------------------
// The news of a dropped pick, a new game and a solve

TEST_F(SpokenTexts, ADroppedPickANewGameAndASolveAreTold)
{
    EXPECT_EQ(DropNews(1).toStdString(), "A no longer picked");
    EXPECT_EQ(DropNews(4).toStdString(), "D no longer picked");

    const struct {
        SpokenGame game;
        std::string newGame;
        std::string solveStart;
        std::string solveEnd; // with the game's clicks played
    } cases[] = {
        {{false, 4, {}}, "New game: 4 disks on rod A, 3 rods", "Solve started: 4 disks to rod C in 15 moves",
         "Solve stopped after 0 moves"},
        {{true, 6, {}}, "New game: 6 disks on rod A, 4 rods", "Solve started: 6 disks to rod D in 17 moves",
         "Solve stopped after 0 moves"},
        // One move: the noun in the singular.
        {{false, 3, {1, 3}}, "New game: 3 disks on rod A, 3 rods", "Solve started: 3 disks to rod C in 7 moves",
         "Solve stopped after 1 move"},
        {{false, 3, kShortestOnThreeRods}, "New game: 3 disks on rod A, 3 rods",
         "Solve started: 3 disks to rod C in 7 moves", "Solve ended: the tower stands on rod C after 7 moves"},
        {{true, 3, kShortestOnFourRods}, "New game: 3 disks on rod A, 4 rods",
         "Solve started: 3 disks to rod D in 5 moves", "Solve ended: the tower stands on rod D after 5 moves"},
        // The tower on C is no end of a four-rod solve.
        {{true, 3, {1, 3, 1, 2, 3, 2, 1, 3, 2, 1, 2, 3, 1, 3}}, "New game: 3 disks on rod A, 4 rods",
         "Solve started: 3 disks to rod D in 5 moves", "Solve stopped after 7 moves"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newGame + (c.game.clicks.empty() ? "" : ", played"));
        NewGame(c.game.fourRods, c.game.disks);
        EXPECT_EQ(NewGameNews(c.game.fourRods).toStdString(), c.newGame);
        EXPECT_EQ(SolveStartNews(c.game.fourRods).toStdString(), c.solveStart);
        play(c.game);
        EXPECT_EQ(SolveEndNews(c.game.fourRods).toStdString(), c.solveEnd);
    }
}

// ---------------------------------------------------------------------------
// Counts in full, in the digit groups of the user's locale

struct SpokenCountCase {
    QLocale locale;
    std::string minimum; // of 36 disks on three rods: 2^36 - 1
    std::string stopped; // 1,234,567
    std::string moved;   // 1,234,568
    std::string failed;  // 1,234,569
};

TEST_F(SpokenTexts, CountsAreToldInFullInTheDigitGroupsOfTheLocale)
{
    const SpokenCountCase cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "68,719,476,735", "1,234,567", "1,234,568", "1,234,569"},
        {QLocale(QLocale::German, QLocale::Germany), "68.719.476.735", "1.234.567", "1.234.568", "1.234.569"},
    };
    for (const SpokenCountCase &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        play({false, 36, {}});
        EXPECT_EQ(SolveStartNews(false).toStdString(), "Solve started: 36 disks to rod C in " + c.minimum + " moves");

        // A solve stopped after more than a million moves, and the player's
        // move after it, told as the one that won the game too.
        MoveCount = 1234567;
        EXPECT_EQ(SolveEndNews(false).toStdString(), "Solve stopped after " + c.stopped + " moves");
        ClickRod(false, 1);
        const ClickOutcome move = ClickRod(false, 3);
        const std::string moveNews = "Move " + c.moved + ": A to C. A: 35 disks, top disk size 2. C: 1 disk, size 1";
        EXPECT_EQ(ClickNews(move, false, 0).toStdString(), moveNews);
        EXPECT_EQ(ClickNews(move, false, 1234568).toStdString(),
                  moveNews + ". You won in " + c.moved + " moves (the minimum is " + c.minimum + ")");

        // An illegal attempt.
        ClickRod(false, 1);
        EXPECT_EQ(ClickNews(ClickRod(false, 3), false, 0).toStdString(), "Fehler: A to C, counted as move " + c.failed);
    }
}

} // namespace
} // namespace hanoi
