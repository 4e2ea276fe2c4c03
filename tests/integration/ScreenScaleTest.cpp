// The window at the scale of the screen it shows on: ctest runs these once
// for every scale a desktop sets, by Qt's QT_SCALE_FACTOR on the offscreen
// screen. What the paint box shows, frame by frame and move by move, is
// always the picture the renderer draws whole at that scale.
#include "IntegrationSupport.h"

#include "drawing/AnimationFrame.h"
#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/PaintBox.h"
#include "puzzle/State.h"
#include "solver/MoveStep.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

// The scale ctest started this run at (its argument --screen-scale=N,
// beside Qt's QT_SCALE_FACTOR): a run that had set itself another scale
// factor would not pass for one at this scale.
double ScaleOfThisRun()
{
    const QString prefix = QStringLiteral("--screen-scale=");
    for (const QString &argument : QCoreApplication::arguments())
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size()).toDouble();
    return 1.0;
}

class ScreenScale : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w->show();
        QCoreApplication::processEvents();
    }

    // The board of the current state drawn whole at the paint box's scale,
    // or a frame with the disk at (rod, level) drawn at (x, height).
    std::unique_ptr<platform::Bitmap> whole(bool fourRods) const
    {
        auto image = std::make_unique<platform::Bitmap>(kBoardWidth, kBoardHeight, ui.get<"PB1">()->grid());
        RenderBoard(image->canvas(), fourRods, kBoardWidth, kBoardHeight);
        return image;
    }
    // Renders whole into one image kept for all frames (a frame draws
    // every pixel of the image).
    const QImage &wholeFrame(bool fourRods, int rod, int level, int x, int height)
    {
        if (!frame_)
            frame_ = whole(fourRods);
        RenderAnimationFrame(frame_->canvas(), GeometryFor(fourRods, kBoardWidth, kBoardHeight), rod, level, x,
                             height);
        return frame_->image();
    }
    std::unique_ptr<platform::Bitmap> frame_;

    // Moves the top disk of `from` to `to` on the board and flies it along
    // the path of an animated move, checking the paint box after every
    // frame up to the first that differs; returns the frames shown.
    int fly(bool fourRods, int from, int to)
    {
        const AppliedMove move = ApplyMove(from, to);
        const int level = move.toLevel;
        const BoardGeometry g = GeometryFor(fourRods, kBoardWidth, kBoardHeight);
        const FlightPath path(g.columnSpacing, from, move.fromLevel, to, level, DiskCount, DiskHeight);
        Flight flight(*ui.get<"PB1">(), g, to, level);
        int frames = 0;
        bool differs = false;
        path.forEach([&](int x, int height) {
            if (differs)
                return;
            flight.showFrame(x, height);
            ++frames;
            const test::PixelDifference difference =
                ComparePixels(ui.get<"PB1">()->surface(), wholeFrame(fourRods, to, level, x, height));
            EXPECT_EQ(difference.first, "") << "frame " << frames << " at x " << x << ", height " << height;
            differs = difference.count != 0;
        });
        return frames;
    }
};

// The paint box keeps its logical size in the layout and holds the
// screen's device pixels: the scale times as many, drawn at that scale.
TEST_F(ScreenScale, PaintBoxHoldsTheScreensDevicePixels)
{
    const double factor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    EXPECT_DOUBLE_EQ(factor, ScaleOfThisRun());
    EXPECT_DOUBLE_EQ(ui.get<"PB1">()->devicePixelRatioF(), ScaleOfThisRun());
    EXPECT_DOUBLE_EQ(ui.get<"PB1">()->grid().scale(), ScaleOfThisRun());
    EXPECT_EQ(ui.get<"PB1">()->size(), QSize(kBoardWidth, kBoardHeight));
    EXPECT_EQ(ui.get<"PB1">()->geometry().topLeft(), QPoint(193, 0));
    const QSize device(static_cast<int>(std::floor(kBoardWidth * ScaleOfThisRun() + 0.5)),
                       static_cast<int>(std::floor(kBoardHeight * ScaleOfThisRun() + 0.5)));
    EXPECT_EQ(ui.get<"PB1">()->surface().size(), device);
    ASSERT_TRUE(ImagesExist());
    EXPECT_EQ(BoardBitmap->image().size(), device);
    EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), whole(false)->image()).first, "") << "the first game";
}

// Every frame of a flight on the paint box is the whole frame, for the
// first flight after a render and for flights that start on the last
// frame of the one before, with a pick whose frame moves as disks leave.
TEST_F(ScreenScale, EveryFrameOfAFlightIsTheWholeFrame)
{
    struct Case {
        bool fourRods;
        int disks;
        int picked;
        std::vector<std::pair<int, int>> moves;
    };
    for (const Case &c : {Case{false, 4, 1, {{1, 2}, {1, 3}}}, Case{true, 6, 3, {{1, 3}, {1, 4}}}}) {
        SCOPED_TRACE(std::to_string(c.disks) + (c.fourRods ? " disks, four rods" : " disks, three rods"));
        SetUpGame(ui, c.fourRods, c.disks);
        QCoreApplication::processEvents();
        SourceRod = c.picked;
        SourceSelected = c.picked != 0;
        ShowBoard(*ui.get<"PB1">(), c.fourRods);
        for (const auto &[from, to] : c.moves)
            ASSERT_GT(fly(c.fourRods, from, to), 100) << "from " << from << " to " << to;
        // Something else draws between two flights: the next starts whole.
        ShowBoard(*ui.get<"PB1">(), c.fourRods);
        ui.get<"PB1">()->canvas().Rectangle(300, 100, 340, 130);
        ASSERT_GT(fly(c.fourRods, c.moves.back().second, c.moves.back().first), 100);
    }
}

// The quick path (delay factor 0) leaves the whole board's picture on the
// paint box after every move, three rods and four.
TEST_F(ScreenScale, EveryQuickMoveLeavesTheWholeBoard)
{
    for (const bool fourRods : {false, true}) {
        SCOPED_TRACE(fourRods ? "four rods" : "three rods");
        SetUpGame(ui, fourRods, 6);
        QCoreApplication::processEvents();
        SolveContext context = MakeSolveContext(w->gameView(), {.disks = 6, .delayFactor = 0});
        GameModel model(fourRods ? 4 : 3, 6);
        // The classic solution over rods A, B and the last one.
        const int last = fourRods ? 4 : 3;
        std::function<void(int, int, int, int)> tower = [&](int n, int from, int to, int via) {
            if (n == 0 || HasFailure())
                return;
            tower(n - 1, from, via, to);
            ASSERT_EQ(model.move(from, to), "");
            Idle = false;
            ExecuteMove(context, from, to);
            Idle = true;
            EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), whole(fourRods)->image()).first, "")
                << "after the move from " << RodLetter(from) << " to " << RodLetter(to);
            tower(n - 1, via, to, from);
        };
        tower(6, 1, last, 2);
        EXPECT_EQ(Rods[last][0], 6);
    }
}

} // namespace
} // namespace hanoi::itest
