// The window moved to a screen of another scale, as from a laptop's panel to
// a monitor beside it: the board must show at once in the new screen's
// pixels, whatever the game is doing, and a click must still land on the
// rod under the pointer.
//
// The desktop: two screens side by side (TwoScreens.json, both of device
// pixel ratio 1 to the offscreen platform), the right one at scale 2 by
// Qt's own factor for each screen, as a desktop sets it for Qt on X11
// (QT_SCREEN_SCALE_FACTORS, read when the application object is made).
// The window goes from one to the other as a window manager moves it:
// its new place is reported by the window system, and Qt finds the screen
// it lies on and that screen's scale. (The offscreen platform's own "dpr"
// of a screen reaches the screen but not the windows on it in Qt 6.6 and
// later: such a window keeps ratio 1 on any screen.)
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"
#include "puzzle/State.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

namespace hanoi::itest {
namespace {

const bool kScreenScales = qputenv("QT_SCREEN_SCALE_FACTORS", "Panel=1;Monitor=2");

class ScreenChange : public WindowEvents {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        ASSERT_TRUE(kScreenScales);
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the test needs its two-screen desktop";
        showWindow();
        moveTo(1.0);
    }

    static QScreen *screenAt(double scale)
    {
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->devicePixelRatio() == scale)
                return screen;
        return nullptr;
    }

    void moveTo(double scale)
    {
        QScreen *screen = screenAt(scale);
        ASSERT_NE(screen, nullptr) << "no screen of scale " << scale;
        w->move(screen->geometry().topLeft() + QPoint(20, 20));
        // The new place, then the screen and its scale, then the repaint.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(w->screen(), screen);
    }
};

TEST_F(ScreenChange, ThereAndBackTheBoardAndItsPickFollow)
{
    SetUpGame(ui, true, 6);
    clickBoard(RodX(true, 1));
    ASSERT_TRUE(SourceSelected);
    for (double scale : {2.0, 1.0, 2.0}) {
        moveTo(scale);
        EXPECT_EQ(ui.get<"PB1">()->devicePixelRatioF(), scale);
        EXPECT_EQ(ui.get<"PB1">()->grid().scale(), scale);
        EXPECT_EQ(DifferenceFromFreshRender(ui).first, "") << "at scale " << scale;
        // What the widget shows, in the screen's device pixels: the board
        // one for one, not the old screen's pixels stretched.
        const QImage shown = ui.get<"PB1">()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.size(), QSize(kBoardWidth, kBoardHeight) * scale) << "at scale " << scale;
        platform::Bitmap fresh(kBoardWidth, kBoardHeight, platform::PixelGrid(scale));
        RenderBoard(fresh.canvas(), ui.get<"R2">()->isChecked(), kBoardWidth, kBoardHeight);
        EXPECT_EQ(test::ComparePixels(shown, fresh.image()).first, "") << "shown at scale " << scale;
    }
    clickBoard(RodX(true, 3));
    EXPECT_EQ(MoveCount, 1);
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");
}

enum class Mode { Animated, Quick, Paused };

struct SolveKind : test::NamedCase {
    bool fourRods;
    Mode mode;
    // A quick solve lets events in about once a millisecond: enough moves
    // that it does so many times. (A quick four-rod solve, of 1,793 moves
    // at most, is over in two or three milliseconds: too soon to be looked
    // at between moves every time.)
    int disks;
};

const SolveKind kSolveKinds[] = {
    {"ThreeRods_Animated", false, Mode::Animated, 5}, {"FourRods_Animated", true, Mode::Animated, 5},
    {"ThreeRods_Quick", false, Mode::Quick, 14},      {"ThreeRods_Paused", false, Mode::Paused, 5},
    {"FourRods_Paused", true, Mode::Paused, 5},
};

// The window goes from one of the two screens to the other: to the one of
// scale 2, or back from it to the one of scale 1.
struct ScaleChange : test::NamedCase {
    double toScale;
};

using SolveCase = std::tuple<SolveKind, ScaleChange>;

class ScreenChangeDuringASolve : public ScreenChange, public ::testing::WithParamInterface<SolveCase> {};

// Moved in the middle of a solve, the board shows in the new screen's pixels
// from then on: between two moves the paint box holds the board of the game
// as it stands, and the solve ends with its tower on the last rod.
TEST_P(ScreenChangeDuringASolve, TheSolveGoesOnInTheNewScreensPixels)
{
    const auto &[kind, change] = GetParam();
    const bool fourRods = kind.fourRods;
    const Mode mode = kind.mode;
    const int disks = kind.disks;
    const double toScale = change.toScale;
    const double fromScale = toScale == 2.0 ? 1.0 : 2.0;
    SetUpSolve(ui, fourRods, disks, mode == Mode::Paused ? 1 : 0, false);
    SetChecked(ui.get<"CB1">(), mode == Mode::Animated);
    moveTo(fromScale);
    ASSERT_EQ(ui.get<"PB1">()->grid().scale(), fromScale);

    bool moved = false;
    int checkedBetweenMoves = 0;
    int wrongBetweenMoves = 0;
    WhileProcessing player([&] {
        if (Idle)
            return true;
        if (!moved) {
            if (MoveCount == 0)
                return false;
            moveTo(toScale);
            moved = true;
            return false;
        }
        if (mode != Mode::Animated) {
            ++checkedBetweenMoves;
            if (DifferenceFromFreshRender(ui).count != 0)
                ++wrongBetweenMoves;
        }
        return false;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ASSERT_TRUE(moved) << "the solve never let events in";
    ASSERT_TRUE(Idle);

    EXPECT_EQ(ui.get<"PB1">()->grid().scale(), toScale);
    EXPECT_EQ(MoveCount, static_cast<std::int64_t>(MinMoves));
    EXPECT_EQ(static_cast<int>(Rods[fourRods ? 4 : 3][0]), disks);
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");
    if (mode != Mode::Animated) {
        EXPECT_GT(checkedBetweenMoves, 0);
        EXPECT_EQ(wrongBetweenMoves, 0) << "of " << checkedBetweenMoves << " looks between moves";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Solves, ScreenChangeDuringASolve,
    ::testing::Combine(::testing::ValuesIn(kSolveKinds),
                       ::testing::Values(ScaleChange{"ToScale2", 2.0}, ScaleChange{"BackToScale1", 1.0})),
    test::CaseName);

} // namespace
} // namespace hanoi::itest
