// What the player sees once a solve has unwound, whatever happened while it
// ran: every control and key the player can reach during a solve, in three-
// and four-rod solves that are animated, drawn at once, paused or not drawn.
// The board on the screen must be the board of the game then in force,
// drawn for the rods then in play, and the counters and the button's
// caption must tell how the solve ended.
#include "../support/PaceClocks.h"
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

enum class Interruption {
    Reset,
    Stop,
    ThreeRods,
    FourRods,
    MoreDisks,
    FewerDisks,
    LongerDelay,
    ShorterDelay,
    AnimatedBox,
    ListBox,
    BoardClick,
    ListClick,
    Close,
    RodKey,
    EscapeKey,
    QuitKey,
};

enum class Mode { Animated, Quick, Paused, Undrawn };

struct ModeSetting {
    const char *name;
    bool animated;
    int delayFactor;
    bool list;
    // Enough disks that the solve is still running at its first turn of
    // the event loop (a solve that neither lists nor draws moves towers of
    // up to kDisksMovedAtOnce disks as one).
    int disks;
};

ModeSetting SettingOf(Mode mode)
{
    switch (mode) {
    case Mode::Animated:
        return {"Animated", true, 0, true, 4};
    case Mode::Quick:
        return {"Quick", false, 0, true, 4};
    case Mode::Paused:
        return {"Paused", false, 1, true, 4};
    case Mode::Undrawn:
        break;
    }
    return {"Undrawn", false, -1, false, kDisksMovedAtOnce + 3};
}

const char *NameOf(Interruption i)
{
    switch (i) {
    case Interruption::Reset: return "Reset";
    case Interruption::Stop: return "Stop";
    case Interruption::ThreeRods: return "ThreeRodButton";
    case Interruption::FourRods: return "FourRodButton";
    case Interruption::MoreDisks: return "MoreDisks";
    case Interruption::FewerDisks: return "FewerDisks";
    case Interruption::LongerDelay: return "LongerDelay";
    case Interruption::ShorterDelay: return "ShorterDelay";
    case Interruption::AnimatedBox: return "AnimatedCheckBox";
    case Interruption::ListBox: return "ListCheckBox";
    case Interruption::BoardClick: return "BoardClick";
    case Interruption::ListClick: return "ListClick";
    case Interruption::Close: return "Close";
    case Interruption::RodKey: return "RodKey";
    case Interruption::EscapeKey: return "EscapeKey";
    case Interruption::QuitKey: return "CtrlQ";
    }
    return "?";
}

// How the solve ends after the interruption.
enum class Ending { Completed, Stopped, NewGame };

using Case = std::tuple<Interruption, bool /*fourRods*/, Mode>;

std::string CaseName(const ::testing::TestParamInfo<Case> &info)
{
    return std::string(NameOf(std::get<0>(info.param))) + (std::get<1>(info.param) ? "_FourRods_" : "_ThreeRods_")
        + SettingOf(std::get<2>(info.param)).name;
}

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

    // Does to the window what the player does: a click on a control, or
    // the close button.
    void interrupt(Interruption what, bool fourRods)
    {
        switch (what) {
        case Interruption::Reset:
            QTest::mouseClick(ui.Button1, Qt::LeftButton);
            break;
        case Interruption::Stop:
            QTest::mouseClick(ui.Button2, Qt::LeftButton);
            break;
        case Interruption::ThreeRods:
            QTest::mouseClick(ui.R1, Qt::LeftButton);
            break;
        case Interruption::FourRods:
            QTest::mouseClick(ui.R2, Qt::LeftButton);
            break;
        case Interruption::MoreDisks:
            QTest::mouseClick(ui.UpDown1->upButton(), Qt::LeftButton);
            break;
        case Interruption::FewerDisks:
            QTest::mouseClick(ui.UpDown1->downButton(), Qt::LeftButton);
            break;
        case Interruption::LongerDelay:
            QTest::mouseClick(ui.UpDown2->upButton(), Qt::LeftButton);
            break;
        case Interruption::ShorterDelay:
            QTest::mouseClick(ui.UpDown2->downButton(), Qt::LeftButton);
            break;
        case Interruption::AnimatedBox:
            QTest::mouseClick(ui.CB1, Qt::LeftButton);
            break;
        case Interruption::ListBox:
            QTest::mouseClick(ui.c12, Qt::LeftButton);
            break;
        case Interruption::BoardClick:
            clickBoard(RodX(fourRods, 1));
            break;
        case Interruption::ListClick:
            QTest::mouseClick(ui.lb2->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
            break;
        case Interruption::Close:
            w->close();
            break;
        case Interruption::RodKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
            break;
        case Interruption::EscapeKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Interruption::QuitKey:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            break;
        }
    }

    // What the interruption does to a solve of this game.
    Ending endingOf(Interruption what, bool fourRods) const
    {
        switch (what) {
        case Interruption::ThreeRods:
            return fourRods ? Ending::NewGame : Ending::Completed;
        case Interruption::FourRods:
            return fourRods ? Ending::Completed : Ending::NewGame;
        case Interruption::ShorterDelay:
            // A step at the limit is no step at all.
            return ui.UpDown2->Position() == ui.UpDown2->minimum() ? Ending::Completed : Ending::Stopped;
        case Interruption::Reset:
        case Interruption::Stop:
        case Interruption::MoreDisks:
        case Interruption::FewerDisks:
        case Interruption::LongerDelay:
        case Interruption::Close:
        case Interruption::EscapeKey:
        case Interruption::QuitKey:
            return Ending::Stopped;
        case Interruption::AnimatedBox:
        case Interruption::ListBox:
        case Interruption::BoardClick:
        case Interruption::ListClick:
        case Interruption::RodKey:
            break;
        }
        return Ending::Completed;
    }

    WorkingDirectory folder_;
};

TEST_P(InterruptedSolve, LeavesTheBoardOfTheGameInForceOnTheScreen)
{
    const auto [what, fourRods, mode] = GetParam();
    const ModeSetting setting = SettingOf(mode);
    SetUpSolve(ui, fourRods, setting.disks, setting.delayFactor, setting.list);
    SetChecked(ui.CB1, setting.animated);
    showActiveWindow(); // the window's keys work while it is the active one
    const Ending ending = endingOf(what, fourRods);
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
        interrupt(what, fourRods);
        return true;
    });
    QTest::mouseClick(ui.Button2, Qt::LeftButton);
    ASSERT_TRUE(interrupted) << "the solve never let events in";
    ASSERT_LT(movesBefore, static_cast<std::int64_t>(minimumBefore)) << "the solve had no moves left to interrupt";
    ASSERT_EQ(NestedSolves(*w), 0);

    // The picture first: nothing may draw after the solve has unwound.
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "")
        << "the screen does not show the board of the game in force";
    EXPECT_TRUE(Idle);
    EXPECT_EQ(ui.Button2->text(), QStringLiteral("Solution"));
    EXPECT_EQ(ui.p2L5->text(), QString::number(MoveCount));
    EXPECT_TRUE(ui.L4->text().endsWith(QStringLiteral(" s"))) << ui.L4->text().toStdString();
    EXPECT_EQ(BoardViolation(ui.R2->isChecked() ? 4 : 3, DiskCount), "");

    switch (ending) {
    case Ending::Completed:
        EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves));
        EXPECT_EQ(ui.L9->text(), QStringLiteral("100"));
        EXPECT_EQ(static_cast<int>(Rods[rods][0]), setting.disks) << "the tower is not on the last rod";
        break;
    case Ending::Stopped: {
        EXPECT_EQ(MoveCount, movesBefore) << "moves made after the stop";
        const double percent = ui.L9->text().toDouble();
        EXPECT_NEAR(percent, static_cast<double>(MoveCount) * 100.0 / MinMoves, percent * 1e-3);
        EXPECT_NE(static_cast<int>(Rods[rods][0]), setting.disks) << "a stopped solve reached its end";
        break;
    }
    case Ending::NewGame:
        EXPECT_EQ(ui.R2->isChecked(), !fourRods);
        EXPECT_EQ(MoveCount, 0);
        EXPECT_EQ(ui.L9->text(), QStringLiteral("0"));
        EXPECT_EQ(static_cast<int>(Rods[1][0]), setting.disks) << "the new game starts with the tower on A";
        break;
    }

    if (what == Interruption::Close || what == Interruption::QuitKey) {
        // Once the solve has unwound, the window closes.
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(ImagesExist());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, InterruptedSolve,
    ::testing::Combine(::testing::Values(Interruption::Reset, Interruption::Stop, Interruption::ThreeRods,
                                         Interruption::FourRods, Interruption::MoreDisks, Interruption::FewerDisks,
                                         Interruption::LongerDelay, Interruption::ShorterDelay,
                                         Interruption::AnimatedBox, Interruption::ListBox, Interruption::BoardClick,
                                         Interruption::ListClick, Interruption::Close, Interruption::RodKey,
                                         Interruption::EscapeKey, Interruption::QuitKey),
                       ::testing::Bool(),
                       ::testing::Values(Mode::Animated, Mode::Quick, Mode::Paused, Mode::Undrawn)),
    CaseName);

// The other rod count and a new solve in one turn of the event loop, while
// a solve runs: the new solve runs inside the old one, and the old one's
// last repaint must show the new solve's result, for the rods now in play.
class RodChangeAndNewSolve : public WindowEvents, public ::testing::WithParamInterface<bool> {};

TEST_P(RodChangeAndNewSolve, TheOuterSolveShowsTheInnerSolvesTower)
{
    const bool fromFourRods = GetParam();
    SetUpSolve(ui, fromFourRods, 3, 0, false);
    SetChecked(ui.CB1, true);
    showWindow();

    bool interrupted = false;
    WhileProcessing player([&] {
        if (Idle || MoveCount == 0)
            return false;
        interrupted = true;
        QTest::mouseClick(fromFourRods ? ui.R1 : ui.R2, Qt::LeftButton);
        QTest::mouseClick(ui.Button2, Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(ui.Button2, Qt::LeftButton);
    ASSERT_TRUE(interrupted);
    ASSERT_EQ(NestedSolves(*w), 0);

    const bool fourRods = !fromFourRods;
    ASSERT_EQ(ui.R2->isChecked(), fourRods);
    EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves));
    EXPECT_EQ(static_cast<int>(Rods[fourRods ? 4 : 3][0]), 3) << "the inner solve did not finish";
    Board tower;
    tower[fourRods ? 4 : 3] = StartBoard(3)[1];
    EXPECT_EQ(PictureMismatch(ui.PB1->surface(), fourRods, tower, 3), "");
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");
    EXPECT_EQ(ui.Button2->text(), QStringLiteral("Solution"));
}

INSTANTIATE_TEST_SUITE_P(SolveRuns, RodChangeAndNewSolve, ::testing::Bool(),
                         [](const auto &p) { return p.param ? "FromFourToThreeRods" : "FromThreeToFourRods"; });

} // namespace
} // namespace hanoi::itest
