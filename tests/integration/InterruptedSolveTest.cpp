// What the player sees once a solve has unwound, whatever happened while it
// ran: every control and key the player can reach during a solve, in three-
// and four-rod solves that are animated, drawn at once, paused or not drawn.
// The board on the screen must be the board of the game then in force,
// drawn for the rods then in play, and the counters and the button's
// caption must tell how the solve ended.
#include "../support/PaceClocks.h"
#include "../support/NamedCases.h"
#include "WindowEventsSupport.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "solver/MoveStep.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <string>

namespace hanoi::itest {
namespace {

struct ModeSetting : test::NamedCase {
    bool animated;
    int delayFactor;
    bool list;
    // Enough disks that the solve is still running at its first turn of
    // the event loop (a solve that neither lists nor draws moves towers of
    // up to kDisksMovedAtOnce disks as one).
    int disks;
};

const ModeSetting kModes[] = {
    {"Animated", true, 0, true, 4},
    {"Quick", false, 0, true, 4},
    {"Paused", false, 1, true, 4},
    {"Undrawn", false, -1, false, kDisksMovedAtOnce + 3},
};

// How the solve ends after the interruption.
enum class Ending { Completed, Stopped, NewGame };

class InterruptedSolve;

// One thing the player does to the window while a solve runs: a click on a
// control, a key, the close button; and how the solve of a three- or
// four-rod game ends after it.
struct Interruption : test::NamedCase {
    void (*act)(InterruptedSolve &test, bool fourRods);
    Ending (*ending)(const WindowControls &ui, bool fourRods);
    // Once the solve has unwound, the window closes.
    bool closesWindow = false;
};

constexpr Ending AlwaysStopped(const WindowControls &, bool) { return Ending::Stopped; }
constexpr Ending AlwaysCompleted(const WindowControls &, bool) { return Ending::Completed; }
// The button of the rods in play changes nothing; the other one starts a
// new game.
template <bool kFourRodButton>
constexpr Ending RodButtonEnding(const WindowControls &, bool fourRods)
{
    return fourRods == kFourRodButton ? Ending::Completed : Ending::NewGame;
}

using Case = std::tuple<Interruption, RodCount, ModeSetting>;

class InterruptedSolve : public WindowEvents, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        ASSERT_TRUE(folder_.entered()); // the list click writes its file here
    }

    // A solve that draws nothing is over within a turn of the event loop
    // on a real clock; here each of its steps gives the loop a turn.
    const test::TurnAtEveryChance turns_;

public:
    // What the table's actions reach: the window, its controls, the board.
    Tfhano &window() { return *w; }
    const WindowControls &controls() const { return ui; }
    void clickRod(bool fourRods, int rod) { clickBoard(RodX(fourRods, rod)); }

protected:
    WorkingDirectory folder_;
};

TEST_P(InterruptedSolve, LeavesTheBoardOfTheGameInForceOnTheScreen)
{
    const auto &[what, rodCount, setting] = GetParam();
    const bool fourRods = rodCount.fourRods;
    SetUpSolve(ui, fourRods, setting.disks, setting.delayFactor, setting.list);
    SetChecked(ui.get<"CB1">(), setting.animated);
    showActiveWindow(); // the window's keys work while it is the active one
    const Ending ending = what.ending(ui, fourRods);
    const int rods = fourRods ? 4 : 3;

    bool interrupted = false;
    std::int64_t movesBefore = 0;
    double minimumBefore = 0; // a new game brings its own
    WhileProcessing player([&] {
        if (Idle || MoveCount == 0)
            return false;
        movesBefore = MoveCount;
        minimumBefore = MinMoves;
        interrupted = true;
        what.act(*this, fourRods);
        return true;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ASSERT_TRUE(interrupted) << "the solve never let events in";
    ASSERT_LT(movesBefore, static_cast<std::int64_t>(minimumBefore)) << "the solve had no moves left to interrupt";
    ASSERT_EQ(NestedSolves(*w), 0);

    // The picture first: nothing may draw after the solve has unwound.
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "")
        << "the screen does not show the board of the game in force";
    EXPECT_TRUE(Idle);
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(MoveCount));
    EXPECT_TRUE(ui.get<"L4">()->text().endsWith(QStringLiteral(" s"))) << ui.get<"L4">()->text().toStdString();
    EXPECT_EQ(BoardViolation(ui.get<"R2">()->isChecked() ? 4 : 3, DiskCount), "");

    switch (ending) {
    case Ending::Completed:
        EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves));
        EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("100"));
        EXPECT_EQ(static_cast<int>(Rods[rods][0]), setting.disks) << "the tower is not on the last rod";
        break;
    case Ending::Stopped: {
        EXPECT_EQ(MoveCount, movesBefore) << "moves made after the stop";
        const double percent = ui.get<"L9">()->text().toDouble();
        EXPECT_NEAR(percent, static_cast<double>(MoveCount) * 100.0 / MinMoves, percent * 1e-3);
        EXPECT_NE(static_cast<int>(Rods[rods][0]), setting.disks) << "a stopped solve reached its end";
        break;
    }
    case Ending::NewGame:
        EXPECT_EQ(ui.get<"R2">()->isChecked(), !fourRods);
        EXPECT_EQ(MoveCount, 0);
        EXPECT_EQ(ui.get<"L9">()->text(), QStringLiteral("0"));
        EXPECT_EQ(static_cast<int>(Rods[1][0]), setting.disks) << "the new game starts with the tower on A";
        break;
    }

    if (what.closesWindow) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(ImagesExist());
    }
}

void ClickControl(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

const Interruption kInterruptions[] = {
    {"Reset", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"Button1">()); }, AlwaysStopped},
    {"Stop", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"Button2">()); }, AlwaysStopped},
    {"ThreeRodButton", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"R1">()); },
        RodButtonEnding<false>},
    {"FourRodButton", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"R2">()); }, RodButtonEnding<true>},
    {"MoreDisks", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"UpDown1">()->upButton()); },
        AlwaysStopped},
    {"FewerDisks", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"UpDown1">()->downButton()); },
        AlwaysStopped},
    {"LongerDelay", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"UpDown2">()->upButton()); },
        AlwaysStopped},
    {"ShorterDelay", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"UpDown2">()->downButton()); },
        // A step at the limit is no step at all.
        [](const WindowControls &ui, bool) {
            return ui.get<"UpDown2">()->Position() == ui.get<"UpDown2">()->minimum() ? Ending::Completed
                                                                                     : Ending::Stopped;
        }},
    {"AnimatedCheckBox", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"CB1">()); }, AlwaysCompleted},
    {"ListCheckBox", [](InterruptedSolve &t, bool) { ClickControl(t.controls().get<"c12">()); }, AlwaysCompleted},
    {"BoardClick", [](InterruptedSolve &t, bool fourRods) { t.clickRod(fourRods, 1); }, AlwaysCompleted},
    {"ListClick",
        [](InterruptedSolve &t, bool) {
            QTest::mouseClick(t.controls().get<"lb2">()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
        },
        AlwaysCompleted},
    {"Close", [](InterruptedSolve &t, bool) { t.window().close(); }, AlwaysStopped, true},
    {"RodKey", [](InterruptedSolve &, bool) { PressKey(Qt::Key_A); }, AlwaysCompleted},
    {"EscapeKey", [](InterruptedSolve &, bool) { PressKey(Qt::Key_Escape); }, AlwaysStopped},
    {"CtrlQ", [](InterruptedSolve &, bool) { PressKey(Qt::Key_Q, Qt::ControlModifier); }, AlwaysStopped, true},
};

INSTANTIATE_TEST_SUITE_P(EveryControl, InterruptedSolve,
                         ::testing::Combine(::testing::ValuesIn(kInterruptions),
                                            ::testing::Values(kThreeRods, kFourRods), ::testing::ValuesIn(kModes)),
                         test::CaseName);

// The other rod count and a new solve in one turn of the event loop, while
// a solve runs: the new solve runs inside the old one, and the old one's
// last repaint must show the new solve's result, for the rods now in play.
class RodChangeAndNewSolve : public WindowEvents, public ::testing::WithParamInterface<test::Flag> {};

TEST_P(RodChangeAndNewSolve, TheOuterSolveShowsTheInnerSolvesTower)
{
    const bool fromFourRods = GetParam();
    SetUpSolve(ui, fromFourRods, 3, 0, false);
    SetChecked(ui.get<"CB1">(), true);
    showWindow();

    bool interrupted = false;
    WhileProcessing player([&] {
        if (Idle || MoveCount == 0)
            return false;
        interrupted = true;
        QTest::mouseClick(fromFourRods ? ui.get<"R1">() : ui.get<"R2">(), Qt::LeftButton);
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ASSERT_TRUE(interrupted);
    ASSERT_EQ(NestedSolves(*w), 0);

    const bool fourRods = !fromFourRods;
    ASSERT_EQ(ui.get<"R2">()->isChecked(), fourRods);
    EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves));
    EXPECT_EQ(static_cast<int>(Rods[fourRods ? 4 : 3][0]), 3) << "the inner solve did not finish";
    BoardRods tower;
    tower[fourRods ? 4 : 3] = StartBoard(3)[1];
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), fourRods, tower, 3), "");
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
}

INSTANTIATE_TEST_SUITE_P(SolveRuns, RodChangeAndNewSolve,
                         ::testing::Values(test::Flag{"FromThreeToFourRods", false},
                                           test::Flag{"FromFourToThreeRods", true}),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
