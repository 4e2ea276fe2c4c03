// The images of animated moves: the erase strips, rod cross-sections that
// wipe a level at any disk height, and the frames of a flight, drawn into
// the board image and onto the paint box.
#include "BoardFixture.h"

#include "drawing/AnimationFrame.h"
#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/PaintBox.h"
#include "puzzle/Reset.h"
#include "puzzle/State.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace hanoi::test {
namespace {

using platform::Bitmap;
using platform::Color;


// ---- Erase strips ------------------------------------------------------------

struct StripCase {
    bool fourRods;
    int width;
    int leftBlack; // first black column; the rod is 9 columns wide
};

// One row of a strip as it must be: white, black, seven rod columns,
// black, white.
Color stripPixel(const StripCase &s, int x)
{
    if (x == s.leftBlack || x == s.leftBlack + 8)
        return platform::clBlack;
    if (x > s.leftBlack && x < s.leftBlack + 8)
        return kRodColor;
    return platform::clWhite;
}

class EraseStripTest : public BoardTest {};

TEST_F(EraseStripTest, AreRodCrossSections)
{
    MakeImages(W, H);
    ASSERT_TRUE(ImagesExist());
    EXPECT_EQ(BoardBitmap->width(), W);
    EXPECT_EQ(BoardBitmap->height(), H);
    EXPECT_EQ(BoardBitmap->image().pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(BoardBitmap->image().pixel(W - 1, H - 1), 0xFFFFFFFFu);

    for (const StripCase s : {StripCase{false, 202, 96}, StripCase{true, 162, 76}}) {
        const BoardGeometry g = geometry(s.fourRods);
        const Bitmap &strip = EraseStripFor(g, 1);
        ASSERT_EQ(strip.width(), s.width);
        ASSERT_EQ(strip.height(), 19);
        EXPECT_TRUE(SamePixels(strip, Picture(strip.image().size(), [&](int x, int) { return stripPixel(s, x); })))
            << (s.fourRods ? "four rods" : "three rods");
    }
    ReleaseImages();
    EXPECT_FALSE(ImagesExist());
}

// The quick path wipes a disk by stretching a strip over its level plus the
// free row: 19 rows with disk height 18, squeezed to 15 with 14.
TEST_F(EraseStripTest, WipesALevelAtAnyDiskHeight)
{
    MakeImages(W, H);
    for (const StripCase s : {StripCase{false, 202, 96}, StripCase{true, 162, 76}}) {
        for (const int rows : {19, 18, 15}) {
            NewGame(s.fourRods, 3);
            const auto board = render(s.fourRods);
            const int centre = 2 * geometry(s.fourRods).columnSpacing; // rod B, empty
            const int left = centre - (s.fourRods ? 80 : 100);
            const int top = 564 - rows; // over the lowest level
            board->canvas().StretchDraw(QRect(left, top, s.width, rows), EraseStripFor(geometry(s.fourRods), 2));
            SCOPED_TRACE(std::to_string(rows) + (s.fourRods ? " rows, four rods" : " rows, three rods"));
            EXPECT_TRUE(SamePixels(board->image().copy(left, top, s.width, rows),
                                   Picture(QSize(s.width, rows), [&](int x, int) { return stripPixel(s, x); })));
            // The rod's columns line up with the rod above and below.
            EXPECT_TRUE(PixelIs(*board, centre - 4, top - 1, platform::clBlack));
            EXPECT_TRUE(PixelIs(*board, centre + 4, top - 1, platform::clBlack));
            EXPECT_TRUE(PixelIs(*board, centre - 4, top + rows, platform::clBlack)); // plate's top row
            EXPECT_TRUE(PixelIs(*board, left - 1, top + 5, platform::clWhite));
            EXPECT_TRUE(PixelIs(*board, left + s.width, top + 5, platform::clWhite));
        }
    }
}

// ---- Frames ------------------------------------------------------------------

class FrameTest : public BoardTest {
protected:
    // Renders the board for the state (which leaves the canvas as a solve
    // finds it), scribbles over the image, then draws the frame.
    static std::unique_ptr<Bitmap> frame(bool fourRods, int rod, int level, int x, int height)
    {
        auto image = std::make_unique<Bitmap>(W, H);
        RenderBoard(image->canvas(), fourRods, W, H);
        image->canvas().FillAll(kMarker);
        RenderAnimationFrame(image->canvas(), geometry(fourRods), rod, level, x, height);
        return image;
    }
};

struct FlightCase {
    int x, height;
};

// Five disks, disk 5 moving from rod A to rod C and already stored at
// level 1 of rod C, shown in flight at several points: the board without
// the disk (rows 615 and below included), and the disk, 81 x 17 pixels with
// its outline, over everything drawn there.
TEST_F(FrameTest, MovingDiskIsDrawnAtItsFlightPosition)
{
    NewGame(false, 5);
    moveTop(1, 3);
    --Rods[3][0];
    const auto withoutIt = render(false);
    ++Rods[3][0];
    const Color disk5 = DiskColor(5);

    for (const FlightCase f : {FlightCase{300, 128}, FlightCase{406, 128}, FlightCase{203, 54}, FlightCase{609, 300}}) {
        SCOPED_TRACE("x " + std::to_string(f.x) + ", height " + std::to_string(f.height));
        const auto image = frame(false, 3, 1, f.x, f.height);
        const int x1 = f.x - 40, y1 = 564 - f.height, x2 = f.x + 41, y2 = 564 - f.height + 17;
        EXPECT_TRUE(SamePixels(*image, Picture(QSize(W, H), [&](int x, int y) {
            if (x < x1 || x >= x2 || y < y1 || y >= y2)
                return PixelAt(*withoutIt, x, y);
            const bool outline = x == x1 || x == x2 - 1 || y == y1 || y == y2 - 1;
            return outline ? kBlack : disk5;
        })));
        EXPECT_EQ(image->canvas().pen().color, kBlack);
        EXPECT_EQ(image->canvas().pen().width, 1);
        EXPECT_EQ(image->canvas().font().family(), QStringLiteral("Verdana"));
        EXPECT_EQ(image->canvas().font().pixelSize(), 21);
    }
}

// A frame with the disk at its resting place is the board itself, whatever
// the position, rod count or pick.
TEST_F(FrameTest, FrameAtRestEqualsTheBoard)
{
    struct Game {
        bool fourRods;
        int disks;
    };
    std::mt19937 random(20240611u);
    for (const Game game : {Game{false, 5}, Game{true, 6}, Game{false, 33}, Game{true, 36}}) {
        NewGame(game.fourRods, game.disks);
        const int rods = game.fourRods ? 4 : 3;
        for (int state = 0; state < 6; ++state) {
            // A few legal moves between the states checked.
            for (int step = 0; step < 3 + state; ++step) {
                for (;;) {
                    const int from = 1 + static_cast<int>(random() % static_cast<std::uint32_t>(rods));
                    const int to = 1 + static_cast<int>(random() % static_cast<std::uint32_t>(rods));
                    if (from == to || TopDisk(from) == 0)
                        continue;
                    if (TopDisk(to) > TopDisk(from)) // a larger disk onto a smaller one
                        continue;
                    moveTop(from, to);
                    break;
                }
            }
            SourceSelected = state % 2 == 1;
            SourceRod = 1 + state % rods;
            const auto board = render(game.fourRods);
            for (int rod = 1; rod <= rods; ++rod) {
                for (const int level : {1, Rods[rod][0]}) {
                    if (level == 0)
                        continue;
                    SCOPED_TRACE(::testing::Message() << (game.fourRods ? "four" : "three") << " rods, " << game.disks
                                                      << " disks, state " << state << ", pick " << SourceSelected
                                                      << " rod " << SourceRod << ", frame rod " << rod << " level "
                                                      << level);
                    const BoardGeometry g = geometry(game.fourRods);
                    EXPECT_TRUE(SamePixels(*frame(game.fourRods, rod, level, rod * g.columnSpacing, level * DiskHeight),
                                           *board));
                }
            }
        }
    }
}

// A level above the rod's count names no disk: the frame is the board.
TEST_F(FrameTest, LevelAboveTheCountDrawsNoMovingDisk)
{
    NewGame(false, 5);
    moveTop(1, 3);
    SourceRod = 1;
    SourceSelected = true;
    const auto board = render(false);
    EXPECT_TRUE(SamePixels(*frame(false, 3, 2, 300, 128), *board));
    EXPECT_TRUE(SamePixels(*frame(false, 2, 1, 300, 128), *board));
}

// The selection frame stays on the picked rod's top disk at rest while
// another disk flies.
TEST_F(FrameTest, SelectionFrameMarksThePickedRod)
{
    NewGame(false, 5);
    moveTop(1, 3);
    SourceRod = 1;
    SourceSelected = true;
    const auto image = frame(false, 3, 1, 300, 128);
    // Disk 4 at level 4 of rod A: half-width 52, rows 492..508.
    EXPECT_TRUE(Box(*image, 203 - 52 - 1, 564 - 72 - 1, 203 + 52 + 3, 564 - 72 + 18, kWhite, kBlack, 2, false));
    EXPECT_EQ(image->canvas().pen().width, 1);
}

// The frame is drawn into the board image and shown on the paint box at
// once, with the geometry of the rod count.
TEST_F(FrameTest, DrawAnimationFrameShowsTheFrameOnThePaintBox)
{
    MakeImages(W, H);
    platform::PaintBox paintBox(nullptr, QSize(W, H));
    struct Mode {
        bool fourRods;
        int toRod;
    };
    for (const Mode m : {Mode{false, 3}, Mode{true, 4}}) {
        SCOPED_TRACE(m.fourRods ? "four rods" : "three rods");
        NewGame(m.fourRods, 4);
        moveTop(1, m.toRod);
        RenderBoard(BoardBitmap->canvas(), m.fourRods, W, H);
        if (m.fourRods)
            DrawAnimationFrame4(paintBox, m.toRod, 1, 500, 100);
        else
            DrawAnimationFrame(paintBox, m.toRod, 1, 500, 100);
        const auto expected = frame(m.fourRods, m.toRod, 1, 500, 100);
        EXPECT_TRUE(SamePixels(paintBox.surface(), expected->image())) << "the paint box";
        EXPECT_TRUE(SamePixels(*BoardBitmap, *expected)) << "the board image";
    }
}

} // namespace
} // namespace hanoi::test
