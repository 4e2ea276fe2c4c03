// The solve run behind "Solution", driven through the window: completed
// solves, and the window's handlers reached from the solve's message
// processing (Stop, Reset, the rod-count buttons, the up-downs, a new solve
// while a stopped one unwinds), the list guard and the 64-bit move count.
#include "../support/PaceClocks.h"
#include "../support/NamedCases.h"
#include "IntegrationSupport.h"

#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "solver/SolveContext.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sys/resource.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

using test::WindowTest;

BoardRods TowerOn(int rod, int n)
{
    BoardRods board;
    board[static_cast<std::size_t>(rod)] = StartBoard(n)[1];
    return board;
}

// The board of the rods in play (rod 4 is out of play with three rods).
BoardRods BoardInPlay(bool fourRods)
{
    BoardRods board = CurrentBoard();
    if (!fourRods)
        board[4].clear();
    return board;
}

class SolveRun : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w->show();
    }

    // Sets up the game and the options of a solve through the controls.
    void prepare(bool fourRods, int disks, int delayFactor, bool list)
    {
        SetUpSolve(ui, fourRods, disks, delayFactor, list);
    }

    // Clicks "Solution"; `during` runs once from the solve's message
    // processing after its first move. Returns whether it ran.
    bool solveWith(const std::function<void()> &during)
    {
        WhileProcessing actor([&] {
            if (Idle || MoveCount == 0)
                return false;
            captionWhileRunning = ui.get<"Button2">()->text();
            during();
            return true;
        });
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
        return actor.done();
    }

    QString captionWhileRunning;
};

struct CompletedCase : test::NamedCase {
    bool fourRods;
    int disks;
    int delayFactor;
    bool list;
    std::int64_t moves;
};

class CompletedSolve : public SolveRun, public ::testing::WithParamInterface<CompletedCase> {};

TEST_P(CompletedSolve, ShowsTheMinimumAndTheTowerOnTheLastRod)
{
    const CompletedCase &c = GetParam();
    prepare(c.fourRods, c.disks, c.delayFactor, c.list);
    clickBoard(RodX(c.fourRods, 1)); // some earlier activity: a pick
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);

    EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(c.moves));
    EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("100"));
    EXPECT_EQ(MoveCount, c.moves);
    EXPECT_EQ(BoardInPlay(c.fourRods), TowerOn(c.fourRods ? 4 : 3, c.disks));
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    EXPECT_TRUE(Idle);
    EXPECT_TRUE(ui.get<"L4">()->text().endsWith(QStringLiteral(" s"))) << ui.get<"L4">()->text().toStdString();
    if (c.list) {
        const std::vector<QString> lines = listLines();
        GameModel model(c.fourRods ? 4 : 3, c.disks);
        EXPECT_EQ(ReplayFault(lines, model), "");
        EXPECT_EQ(static_cast<std::int64_t>(lines.size()), c.moves);
    } else {
        EXPECT_EQ(ui.get<"lb2">()->count(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(SolveRuns, CompletedSolve,
                         ::testing::Values(CompletedCase{"ThreeRodsThreeDisks", false, 3, -1, true, 7},
                                           CompletedCase{"ThreeRodsTenDisksDrawn", false, 10, 0, true, 1023},
                                           CompletedCase{"ThreeRodsSixteenDisksUnlisted", false, 16, -1, false, 65535},
                                           CompletedCase{"FourRodsSevenDisks", true, 7, 0, true, 25},
                                           CompletedCase{"FourRodsTwentyDisksUnlisted", true, 20, -1, false, 289},
                                           CompletedCase{"FourRodsThirtySixDisksListed", true, 36, -1, true, 1793}),
                         test::CaseName);

// A solve stopped in the middle: whatever stopped it, the board is the
// position after the listed moves, and the count is the number of lines.
void ExpectStoppedPosition(bool fourRods, int disks, const std::vector<QString> &lines)
{
    EXPECT_EQ(MoveCount, static_cast<std::int64_t>(lines.size()));
    EXPECT_GT(MoveCount, 0);
    EXPECT_LT(MoveCount, static_cast<std::int64_t>(MinMoves)) << "the solve was not stopped";
    GameModel model(fourRods ? 4 : 3, disks);
    EXPECT_EQ(ReplayFault(lines, model), "");
    EXPECT_EQ(BoardInPlay(fourRods), model.board());
}

struct StopButtonCase : test::NamedCase {
    bool fourRods;
    int disks;
    int delayFactor;
    bool turnAtEveryStep; // a quick solve gives the event loop a turn at each step
};

class StopButton : public SolveRun, public ::testing::WithParamInterface<StopButtonCase> {};

TEST_P(StopButton, StopsAtOnceAndTheNextClickSolvesFromTheStart)
{
    const StopButtonCase &c = GetParam();
    std::optional<test::TurnAtEveryChance> turns;
    if (c.turnAtEveryStep)
        turns.emplace(); // the click lands inside even a small quick solve
    prepare(c.fourRods, c.disks, c.delayFactor, true);
    std::int64_t movesAtStop = -1;
    const bool acted = solveWith([&] {
        movesAtStop = MoveCount;
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton); // returns at once
        EXPECT_TRUE(Idle);
        EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
        EXPECT_EQ(MoveCount, movesAtStop);
    });
    ASSERT_TRUE(acted) << "the solve never processed messages";
    EXPECT_EQ(captionWhileRunning, SolveButtonCaption(true));
    EXPECT_EQ(MoveCount, movesAtStop) << "moves made after the stop";
    ExpectStoppedPosition(c.fourRods, c.disks, listLines());
    EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(movesAtStop));
    const double percent = ui.get<"L9">()->text().toDouble();
    EXPECT_NEAR(percent, static_cast<double>(movesAtStop) * 100.0 / MinMoves, percent * 1e-3);
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    EXPECT_TRUE(Idle);

    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves));
    EXPECT_EQ(static_cast<std::int64_t>(ui.get<"lb2">()->count()), MoveCount);
    EXPECT_EQ(BoardInPlay(c.fourRods), TowerOn(c.fourRods ? 4 : 3, c.disks));
    EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("100"));
}

INSTANTIATE_TEST_SUITE_P(SolveRuns, StopButton,
                         ::testing::Values(StopButtonCase{"ThreeRods", false, 10, -1, true},
                                           StopButtonCase{"FourRods", true, 36, 0, false}),
                         test::CaseName);

// With a positive delay factor every move pauses. A click on "Stop" that
// arrives during the pause of move k is handled when the recursion call that
// is running next ends: right after move k when k is a move of the smallest
// disk (a call for one disk), otherwise after the one-disk call that follows
// it, so after move k + 1. No other move may be made after the click.
struct PausedStopCase : test::NamedCase {
    bool fourRods;
    int disks;
    std::int64_t clickDuring; // the move k
    std::int64_t stopsAfter;
};

PausedStopCase PausedStop(bool fourRods, int disks, std::int64_t clickDuring, std::int64_t stopsAfter)
{
    return {std::string(fourRods ? "FourRods" : "ThreeRods") + "Move" + std::to_string(clickDuring), fourRods, disks,
            clickDuring, stopsAfter};
}

class PausedSolve : public SolveRun, public ::testing::WithParamInterface<PausedStopCase> {};

TEST_P(PausedSolve, StopClickIsHandledAfterTheMoveUnderWay)
{
    const PausedStopCase &c = GetParam();
    prepare(c.fourRods, c.disks, 1, true);
    bool posted = false;
    platform::Canvas &canvas = ui.get<"PB1">()->canvas();
    const auto showOnScreen = canvas.onChanged;
    canvas.onChanged = [&](const QRect &rect) {
        showOnScreen(rect);
        if (!posted && !Idle && MoveCount == c.clickDuring) {
            posted = true; // the user clicks "Stop" while the move is shown
            QMetaObject::invokeMethod(
                ui.get<"Button2">(), [this] { QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton); },
                Qt::QueuedConnection);
        }
    };
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    canvas.onChanged = showOnScreen;

    ASSERT_TRUE(posted);
    EXPECT_EQ(MoveCount, c.stopsAfter) << "moves made between the click and its handling";
    ExpectStoppedPosition(c.fourRods, c.disks, listLines());
}

INSTANTIATE_TEST_SUITE_P(SolveRuns, PausedSolve,
                         ::testing::Values(PausedStop(false, 6, 3, 3), PausedStop(false, 6, 4, 5),
                                           PausedStop(false, 6, 16, 17), PausedStop(false, 6, 33, 33),
                                           PausedStop(true, 6, 2, 2), PausedStop(true, 6, 7, 8),
                                           PausedStop(true, 6, 14, 14)),
                         test::CaseName);

// A control other than "Stop" clicked during a three-rod solve of 18 disks,
// beyond what every interruption does to a solve (InterruptedSolveTest):
// what its click does at once, inside the solve, and what the game is
// after the solve has unwound and the next click on "Reset".
struct ControlCase : test::NamedCase {
    std::function<void(const WindowControls &)> click;
    // Checked inside the solve right after the click, with the board as it
    // was before it.
    std::function<void(const WindowControls &, const BoardRods &before)> atOnce;
    // Checked once the solve has unwound, then after a click on "Reset";
    // each is given the lines the solve listed.
    using Check = std::function<void(const WindowControls &, const std::vector<QString> &lines)>;
    Check afterSolve;
    Check afterReset;
};

class ControlDuringASolve : public SolveRun, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlDuringASolve, StopsItAndActsAsTheControlSays)
{
    const ControlCase &c = GetParam();
    prepare(false, 18, -1, true);
    const bool acted = solveWith([&] {
        const BoardRods before = CurrentBoard();
        c.click(ui);
        EXPECT_TRUE(Idle) << "the click stops the solve at once";
        c.atOnce(ui, before);
    });
    ASSERT_TRUE(acted);
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    const std::vector<QString> lines = listLines();
    c.afterSolve(ui, lines);
    QTest::mouseClick(ui.get<"Button1">(), Qt::LeftButton);
    c.afterReset(ui, lines);
}

// A stopped solve's position, with the counter the player last saw.
void ExpectStoppedWithCounter(const WindowControls &ui, const std::vector<QString> &lines)
{
    ExpectStoppedPosition(false, 18, lines);
    EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(lines.size()));
}

// The board as it was before the click: the click only stopped the solve.
void ExpectBoardKept(const WindowControls &, const BoardRods &before)
{
    EXPECT_EQ(CurrentBoard(), before);
}

const ControlCase kControlsDuringASolve[] = {
    {"Reset", [](const WindowControls &ui) { QTest::mouseClick(ui.get<"Button1">(), Qt::LeftButton); },
        [](const WindowControls &ui, const BoardRods &before) {
            EXPECT_EQ(CurrentBoard(), before) << "the reset must not reset during a solve";
            EXPECT_EQ(ui.get<"lb2">()->count(), static_cast<std::size_t>(MoveCount));
            EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(true))
                << "only the Stop button changes the caption at once";
        },
        ExpectStoppedWithCounter,
        [](const WindowControls &ui, const std::vector<QString> &lines) {
            // A second reset resets, and leaves the counter labels alone.
            EXPECT_EQ(BoardInPlay(false), StartBoard(18));
            EXPECT_EQ(MoveCount, 0);
            EXPECT_EQ(ui.get<"lb2">()->count(), 0u);
            EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(lines.size()));
        }},
    {"FourRodButton", [](const WindowControls &ui) { QTest::mouseClick(ui.get<"R2">(), Qt::LeftButton); },
        [](const WindowControls &ui, const BoardRods &) {
            EXPECT_TRUE(ui.get<"R2">()->isChecked());
            EXPECT_EQ(CurrentBoard(), StartBoard(18)) << "the new game is set up at once";
            EXPECT_EQ(MoveCount, 0);
        },
        [](const WindowControls &ui, const std::vector<QString> &) {
            EXPECT_EQ(CurrentBoard(), StartBoard(18));
            EXPECT_EQ(ui.get<"p2L5">()->text(), QStringLiteral("0"));
            EXPECT_EQ(ui.get<"lb2">()->count(), 0u);
            EXPECT_EQ(MinMoves, 225.0) << "the four-rod minimum of 18 disks";
        },
        [](const WindowControls &, const std::vector<QString> &) { EXPECT_EQ(CurrentBoard(), StartBoard(18)); }},
    {"Disks", [](const WindowControls &ui) { QTest::mouseClick(ui.get<"UpDown1">()->upButton(), Qt::LeftButton); },
        ExpectBoardKept,
        [](const WindowControls &ui, const std::vector<QString> &lines) {
            EXPECT_EQ(ui.get<"Edit1">()->text(), QStringLiteral("19"));
            EXPECT_EQ(DiskCount, 18) << "the new position takes effect at the next reset";
            ExpectStoppedWithCounter(ui, lines);
        },
        [](const WindowControls &, const std::vector<QString> &) {
            EXPECT_EQ(DiskCount, 19);
            EXPECT_EQ(BoardInPlay(false), StartBoard(19));
        }},
    {"DelayFactor",
        [](const WindowControls &ui) { QTest::mouseClick(ui.get<"UpDown2">()->upButton(), Qt::LeftButton); },
        ExpectBoardKept,
        [](const WindowControls &ui, const std::vector<QString> &lines) {
            EXPECT_EQ(ui.get<"Edit2">()->text(), QStringLiteral("0"));
            EXPECT_EQ(DiskCount, 18);
            ExpectStoppedWithCounter(ui, lines);
        },
        [](const WindowControls &, const std::vector<QString> &) { EXPECT_EQ(BoardInPlay(false), StartBoard(18)); }},
};

INSTANTIATE_TEST_SUITE_P(SolveRuns, ControlDuringASolve, ::testing::ValuesIn(kControlsDuringASolve),
                         test::CaseName);

TEST_F(SolveRun, NineteenDisksListOnlyTheGuardLine)
{
    prepare(false, 19, -1, true);
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    EXPECT_EQ(listLines(), std::vector<QString>{QStringLiteral("too many moves")});
    EXPECT_TRUE(ui.get<"c12">()->isChecked());
    EXPECT_EQ(MoveCount, (std::int64_t{1} << 19) - 1);
    EXPECT_EQ(BoardInPlay(false), TowerOn(3, 19));
}

TEST_F(SolveRun, EighteenDisksListEveryMove)
{
    prepare(false, 18, -1, true);
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    const std::vector<QString> lines = listLines();
    const std::vector<QString> solution = ThreeRodSolutionLines(18);
    ASSERT_EQ(lines.size(), 262143u);
    const auto [listed, expected] = std::mismatch(lines.begin(), lines.end(), solution.begin());
    EXPECT_TRUE(listed == lines.end()) << "line " << listed - lines.begin() + 1 << " is " << listed->toStdString()
                                       << ", not " << expected->toStdString();
}

TEST_F(SolveRun, NewSolveStartedWhileAStoppedSolveUnwinds)
{
    prepare(false, 18, -1, true);
    bool nestedFinished = false;
    const bool acted = solveWith([&] {
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton); // stop
        ASSERT_TRUE(Idle);
        TypeInto(ui.get<"Edit1">(), QStringLiteral("5"));        // read by the next solve's reset
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton); // a new solve, inside the stopped one
        nestedFinished = Idle && MoveCount == 31;
        EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    });
    ASSERT_TRUE(acted);
    EXPECT_TRUE(nestedFinished);
    // The stopped solve made no move after the new one had ended.
    EXPECT_EQ(MoveCount, 31);
    EXPECT_EQ(BoardInPlay(false), TowerOn(3, 5));
    const std::vector<QString> lines = listLines();
    GameModel model(3, 5);
    EXPECT_EQ(ReplayFault(lines, model), "");
    EXPECT_EQ(lines.size(), 31u);
    EXPECT_EQ(ui.get<"p2L5">()->text(), QStringLiteral("31"));
    EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("100"));
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    EXPECT_TRUE(Idle);
}

// "Stop" and "Solution" reaching the same turn of the event loop, over and
// over: every pair nests one more solve inside the stopped ones, up to the
// bound. A start past it waits until the stack has unwound and then runs
// from the starting position, so no click is lost. The stack it all takes
// is measured here, in whatever build the tests run (the sanitizers'
// frames are the largest), with the deepest recursion of each kind.
struct NestingCase : test::NamedCase {
    bool fourRods;
    int disks;
    int delayFactor;
    bool lastOneCompletes; // otherwise a last "Stop" ends it
};

class SolveNesting : public SolveRun, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(SolveNesting, NestNoDeeperThanTheBoundAndAStartPastItWaits)
{
    const NestingCase &c = GetParam();
    const test::TurnAtEveryChance turns; // clicks land inside even the quickest solve
    constexpr int kBound = kMaxNestedSolves;
    constexpr int kPairsAfterTheWait = 4;
    prepare(c.fourRods, c.disks, c.delayFactor, false);
    const auto base = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));

    int pairs = 0;
    int deepest = 0;
    std::vector<std::uintptr_t> frameAtDepth(kBound + 2, 0);
    bool waitedWithStopCaption = false;
    bool lastStopPosted = false;
    WhileProcessing storm([&] {
        const int depth = NestedSolves(*w);
        deepest = std::max(deepest, depth);
        if (depth <= kBound + 1 && frameAtDepth[static_cast<std::size_t>(depth)] == 0)
            frameAtDepth[static_cast<std::size_t>(depth)] = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
        if (Idle && w->solveActive() && depth == kBound)
            waitedWithStopCaption = ui.get<"Button2">()->text() == SolveButtonCaption(true);
        if (Idle || MoveCount == 0)
            return false;
        if (pairs < kBound + kPairsAfterTheWait) {
            PostClick(ui.get<"Button2">()); // stop
            PostClick(ui.get<"Button2">()); // and start again, inside the stopped solve
            ++pairs;
        } else if (!c.lastOneCompletes && !lastStopPosted) {
            PostClick(ui.get<"Button2">());
            lastStopPosted = true;
        }
        return false;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);

    // The outermost solve has returned; the start past the bound waits.
    EXPECT_EQ(deepest, kBound);
    EXPECT_EQ(pairs, kBound);
    EXPECT_TRUE(waitedWithStopCaption);
    EXPECT_TRUE(w->solveActive());
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(true));

    // It starts from the starting position and nests a few more levels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->solveActive(); }, 120'000));
    EXPECT_EQ(pairs, kBound + kPairsAfterTheWait);
    EXPECT_EQ(deepest, kBound);
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    EXPECT_TRUE(Idle);
    if (c.lastOneCompletes) {
        EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves));
        EXPECT_EQ(BoardInPlay(c.fourRods), TowerOn(c.fourRods ? 4 : 3, c.disks));
    } else {
        EXPECT_TRUE(lastStopPosted);
        EXPECT_LT(MoveCount, static_cast<std::int64_t>(MinMoves));
        EXPECT_EQ(BoardViolation(c.fourRods ? 4 : 3, c.disks), "");
    }

    // The stack the deepest nesting took, against the main thread's limit.
    const std::uintptr_t deepestFrame = frameAtDepth[static_cast<std::size_t>(kBound)];
    ASSERT_NE(deepestFrame, 0u);
    const std::uintptr_t used = base - deepestFrame;
    const std::uintptr_t perLevel = (frameAtDepth[1] - deepestFrame) / (kBound - 1);
    RecordProperty("stack_bytes_per_level", std::to_string(perLevel));
    RecordProperty("stack_bytes_at_bound", std::to_string(used));
    std::printf("stack: %zu bytes per nested solve, %zu bytes at the bound of %d\n", static_cast<std::size_t>(perLevel),
                static_cast<std::size_t>(used), kBound);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_STACK, &limit), 0);
    const std::uintptr_t budget = limit.rlim_cur == RLIM_INFINITY ? std::uintptr_t{8} << 20 : limit.rlim_cur;
    EXPECT_LT(used, budget / 4) << "the bound leaves too little of the stack";
}

INSTANTIATE_TEST_SUITE_P(
    SolveRuns, SolveNesting,
    ::testing::Values(NestingCase{"ThreeRodsBoardOnly", false, 22, -1, true},
                      NestingCase{"ThreeRodsPaused", false, 25, 1, false},
                      NestingCase{"FourRodsPaused", true, 36, 1, false}),
    test::CaseName);

// MoveCount is 64 bits wide: a three-rod game of 36 disks takes
// 68,719,476,735 moves.
struct CounterCase : test::NamedCase {
    std::int64_t moves;
    QString shownMoves;
    QString percent;
};

CounterCase Counters(std::int64_t moves, const QString &shownMoves, const QString &percent)
{
    return {std::to_string(moves), moves, shownMoves, percent};
}

class WideMoveCount : public WindowTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(WideMoveCount, CountersShowIt)
{
    SetUpGame(ui, false, 36);
    MoveCount = GetParam().moves;
    SolveContext context = MakeSolveContext(w->gameView(), {.disks = 36, .delayFactor = -1});
    RefreshCounters(context);
    EXPECT_EQ(ui.get<"p2L5">()->text(), GetParam().shownMoves);
    EXPECT_EQ(ui.get<"L9">()->text(), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(SolveRuns, WideMoveCount,
                         ::testing::Values(Counters(68719476735, "68719476735", "100"),
                                           Counters(2147483648, "2147483648", "3.125"),
                                           Counters(4294967296, "4294967296", "6.25")),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
