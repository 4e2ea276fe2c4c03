// The board at screen scales other than 1: at a whole-number scale every
// shape is the picture at scale 1 in N x N blocks, the letters in a font N
// times the size; at 1.25, 1.5 and 1.75 only the board's own colours and
// every outline of one width; the erase strips fit their rods to the
// device pixel at every scale.
#include "BoardFixture.h"

#include "drawing/AnimationFrame.h"
#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "puzzle/Reset.h"
#include "puzzle/State.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace hanoi::test {
namespace {

using platform::Bitmap;
using platform::Color;
using platform::PixelGrid;

// The rows below the plate down to the end of the cleared area hold
// nothing but the rod letters.
constexpr int kFirstLetterRow = 584;
constexpr int kLastLetterRow = 614;

// A board to look at: a game, a few moves, perhaps a pick.
struct Position {
    const char *name;
    bool fourRods;
    int disks;
    std::vector<std::pair<int, int>> moves;
    int picked; // 0 for none
};

const std::vector<Position> kPositions = {
    {"three rods, A picked", false, 3, {}, 1},
    {"five disks, four rods, C picked", true, 5, {{1, 2}, {1, 3}, {2, 3}, {1, 4}}, 3},
    {"36 disks", false, 36, {{1, 3}, {1, 2}}, 0},
    {"36 disks, four rods, D picked", true, 36, {{1, 4}, {1, 2}}, 4},
};

class ScaledBoard : public BoardTest {
protected:
    static void setUp(const Position &p)
    {
        NewGame(p.fourRods, p.disks);
        for (const auto &[from, to] : p.moves)
            moveTop(from, to);
        SourceSelected = p.picked != 0;
        SourceRod = p.picked;
    }

    // The board of the current state at a scale.
    static std::unique_ptr<Bitmap> renderAt(bool fourRods, double scale)
    {
        auto image = std::make_unique<Bitmap>(W, H, PixelGrid(scale));
        RenderBoard(image->canvas(), fourRods, W, H);
        return image;
    }

    // A frame of a flight at a scale, the disk at (rod, level) drawn at
    // (x, height).
    static std::unique_ptr<Bitmap> frameAt(bool fourRods, double scale, int rod, int level, int x, int height)
    {
        auto image = renderAt(fourRods, scale);
        RenderAnimationFrame(image->canvas(), geometry(fourRods), rod, level, x, height);
        return image;
    }

    // The board's own colours for the current game.
    static std::set<Color> boardColours()
    {
        std::set<Color> colours = {kWhite, kBlack, kPlateColor, kRodColor};
        for (int d = 1; d <= DiskCount; ++d)
            colours.insert(DiskColor(d));
        return colours;
    }
};

// Every device pixel of the picture at scale N outside the letters is the
// pixel of its block at scale 1; the letters are drawn with an N times
// larger font: as much ink N times as high, not enlarged pixels.
TEST_F(ScaledBoard, AtWholeScalesEveryShapeIsBlocksOfItsPixels)
{
    for (const int n : {2, 3}) {
        for (const Position &p : kPositions) {
            SCOPED_TRACE(std::string(p.name) + " at scale " + std::to_string(n));
            setUp(p);
            const auto one = render(p.fourRods);
            const auto scaled = renderAt(p.fourRods, n);
            ASSERT_EQ(scaled->image().size(), QSize(W * n, H * n));
            int wrong = 0;
            for (int y = 0; y < H * n; ++y) {
                if (y / n >= kFirstLetterRow && y / n <= kLastLetterRow)
                    continue;
                for (int x = 0; x < W * n; ++x)
                    if (PixelAt(*scaled, x, y) != PixelAt(*one, x / n, y / n) && ++wrong <= 3)
                        ADD_FAILURE() << "device (" << x << ", " << y << ") is " << ColorName(PixelAt(*scaled, x, y))
                                      << ", its pixel at scale 1 " << ColorName(PixelAt(*one, x / n, y / n));
            }
            EXPECT_EQ(wrong, 0);

            // Each letter: the ink of its column band, at scale 1 and N.
            const BoardGeometry g = geometry(p.fourRods);
            for (int r = 1; r <= g.rods; ++r) {
                int inkOne = 0, inkScaled = 0, top = H, bottom = 0, topScaled = H * n, bottomScaled = 0;
                for (int y = kFirstLetterRow; y <= kLastLetterRow; ++y)
                    for (int x = r * g.columnSpacing - 20; x < r * g.columnSpacing + 20; ++x)
                        if (PixelAt(*one, x, y) != kWhite) {
                            ++inkOne;
                            top = std::min(top, y);
                            bottom = std::max(bottom, y);
                        }
                int mixedBlocks = 0;
                for (int y = kFirstLetterRow * n; y < (kLastLetterRow + 1) * n; ++y)
                    for (int x = (r * g.columnSpacing - 20) * n; x < (r * g.columnSpacing + 20) * n; ++x) {
                        if (PixelAt(*scaled, x, y) == kWhite)
                            continue;
                        ++inkScaled;
                        topScaled = std::min(topScaled, y);
                        bottomScaled = std::max(bottomScaled, y);
                        if (x % n == 0 && y % n == 0)
                            for (int dy = 0; dy < n; ++dy)
                                for (int dx = 0; dx < n; ++dx)
                                    if (PixelAt(*scaled, x + dx, y + dy) != PixelAt(*scaled, x, y)) {
                                        ++mixedBlocks;
                                        dy = dx = n;
                                    }
                    }
                ASSERT_GT(inkOne, 30) << "letter " << RodLetter(r);
                // Antialiased edges grow n times, the rest n * n times.
                EXPECT_GT(inkScaled, inkOne * n * n / 2) << "letter " << RodLetter(r);
                EXPECT_LT(inkScaled, inkOne * n * n * 4 / 3) << "letter " << RodLetter(r);
                EXPECT_NEAR(bottomScaled - topScaled + 1, (bottom - top + 1) * n, n + 1) << "letter " << RodLetter(r);
                EXPECT_GT(mixedBlocks, 5) << "letter " << RodLetter(r) << " is its picture at scale 1 enlarged";
            }
        }
    }
}

// The same for the frames of a flight and for the erase strips.
TEST_F(ScaledBoard, AtWholeScalesFramesAndStripsAreBlocksOfTheirPixels)
{
    const int n = 2;
    NewGame(false, 5);
    moveTop(1, 3);
    SourceSelected = true;
    SourceRod = 1;
    for (const int x : {203, 250, 406, 531}) {
        SCOPED_TRACE("frame at x " + std::to_string(x));
        auto one = std::make_unique<Bitmap>(W, H);
        RenderBoard(one->canvas(), false, W, H);
        RenderAnimationFrame(one->canvas(), geometry(false), 3, 1, x, 128);
        const auto scaled = frameAt(false, n, 3, 1, x, 128);
        int wrong = 0;
        for (int y = 0; y < kFirstLetterRow * n; ++y)
            for (int xx = 0; xx < W * n; ++xx)
                wrong += PixelAt(*scaled, xx, y) != PixelAt(*one, xx / n, y / n);
        EXPECT_EQ(wrong, 0);
    }
    MakeImages(W, H);
    std::vector<std::unique_ptr<Bitmap>> ones;
    for (const bool fourRods : {false, true})
        ones.push_back(MakeEraseStrip(geometry(fourRods), 1));
    MakeImages(W, H, PixelGrid(n));
    for (const bool fourRods : {false, true}) {
        for (int rod = 1; rod <= (fourRods ? 4 : 3); ++rod) {
            const Bitmap &one = *ones[fourRods ? 1 : 0];
            const BoardGeometry g = geometry(fourRods);
            const Bitmap &strip = EraseStripFor(g, rod);
            ASSERT_EQ(strip.image().size(), one.image().size() * n);
            int wrong = 0;
            for (int y = 0; y < strip.image().height(); ++y)
                for (int x = 0; x < strip.image().width(); ++x)
                    wrong += PixelAt(strip, x, y) != PixelAt(one, x / n, y / n);
            EXPECT_EQ(wrong, 0) << (fourRods ? "four" : "three") << " rods, rod " << rod;
        }
    }
}

// The black runs that a scan line meets, as (first device pixel, length).
std::vector<std::pair<int, int>> BlackRuns(const std::function<Color(int)> &pixel, int from, int to)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = from; i < to; ++i) {
        if (pixel(i) != platform::clBlack)
            continue;
        int end = i;
        while (end < to && pixel(end) == platform::clBlack)
            ++end;
        runs.emplace_back(i, end - i);
        i = end;
    }
    return runs;
}

class FractionalBoard : public ScaledBoard, public ::testing::WithParamInterface<double> {
protected:
    double scale() const { return GetParam(); }
    int outline() const { return std::max(1, static_cast<int>(std::lround(scale()))); }

    // The outline where a scan line crosses a shape's edge at device pixel
    // `edge` (the first pixel inside for a left or top edge, the first
    // outside for a right or bottom one) is `outline()` pixels of black.
    // Below scale 1 some logical rows have no device pixels: where the one
    // white row between this shape and the next one's outline is such a
    // row (`meets`), the two outlines lie side by side, one run of
    // `outline()` on each side of the edge.
    ::testing::AssertionResult edgeOutline(const std::vector<std::pair<int, int>> &runs, int edge, bool leading,
                                           const std::string &what, bool meets = false) const
    {
        const int start = meets || !leading ? edge - outline() : edge;
        const int length = meets ? 2 * outline() : outline();
        for (const auto &[first, runLength] : runs)
            if (first <= start && start < first + runLength) {
                if (first == start && runLength == length)
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << what << ": outline of " << runLength << " device pixels from "
                                                     << first << ", not " << length << " from " << start;
            }
        return ::testing::AssertionFailure() << what << ": no outline at device pixel " << edge;
    }

    // Whether logical row y has no device pixels on the grid.
    static bool rowVanishes(const PixelGrid &g, int y) { return g.y(y) == g.y(y + 1); }

    // Every outline of a picture: the disks (at rest, or the one at
    // (rod, level) at (x, height)), the rods above the towers, the plate.
    void expectEvenOutlines(const Bitmap &b, bool fourRods, int rod = 0, int level = 0, int flyX = 0, int flyHeight = 0)
    {
        const PixelGrid g = b.grid();
        const BoardGeometry geo = geometry(fourRods);
        auto row = [&](int y) { return [&b, y](int x) { return PixelAt(b, x, y); }; };
        auto column = [&](int x) { return [&b, x](int y) { return PixelAt(b, x, y); }; };
        const int width = b.image().width();
        const int height = b.image().height();
        // Whether the disk at (r, k) rests on its rod (not flying, not past
        // the top).
        auto resting = [&](int r, int k) { return k >= 1 && k <= Rods[r][0] && !(r == rod && k == level); };
        for (int r = 1; r <= geo.rods; ++r) {
            for (int k = 1; k <= Rods[r][0]; ++k) {
                const bool flying = r == rod && k == level;
                const QRect disk = DiskArea(geo, Rods[r][k], flying ? flyX : r * geo.columnSpacing,
                                            flying ? flyHeight : k * DiskHeight);
                const std::string name = "disk " + std::to_string(Rods[r][k]) + " on rod " + RodLetter(r);
                const int midY = g.y(disk.top() + disk.height() / 2);
                const auto across = BlackRuns(row(midY), 0, width);
                EXPECT_TRUE(edgeOutline(across, g.x(disk.left()), true, name + " left side"));
                EXPECT_TRUE(edgeOutline(across, g.x(disk.right() + 1), false, name + " right side"));
                // Near the left end, clear of the outline's reach and of the
                // rod, and of the narrower disk above; the wider disk below
                // lies across it. Below scale 1 the first device column
                // inside the outline; where the disk above begins there
                // too (a step of less than two device pixels), the top's
                // outline shows nowhere alone.
                const int x = scale() >= 1.0 ? g.x(disk.left() + 2) : g.x(disk.left()) + outline();
                const auto down = BlackRuns(column(x), 0, g.y(geo.baseLine));
                const bool onAnother = !flying && resting(r, k - 1) && rowVanishes(g, disk.bottom() + 1);
                const bool topCovered = !flying && resting(r, k + 1)
                    && g.x(DiskArea(geo, Rods[r][k + 1], r * geo.columnSpacing, (k + 1) * DiskHeight).left()) <= x;
                if (!topCovered) {
                    EXPECT_TRUE(edgeOutline(down, g.y(disk.top()), true, name + " top"));
                }
                EXPECT_TRUE(edgeOutline(down, g.y(disk.bottom() + 1), false, name + " bottom", onAnother));
            }
            const int aboveTowers = geo.baseLine - DiskCount * DiskHeight - 5;
            const auto across = BlackRuns(row(g.y(aboveTowers)), 0, width);
            const int c = r * geo.columnSpacing;
            EXPECT_TRUE(edgeOutline(across, g.x(c - 4), true, std::string("rod ") + RodLetter(r) + " left side"));
            EXPECT_TRUE(edgeOutline(across, g.x(c + 5), false, std::string("rod ") + RodLetter(r) + " right side"));
        }
        const auto plateRow = BlackRuns(row(g.y(geo.baseLine + 10)), 0, width);
        EXPECT_TRUE(edgeOutline(plateRow, g.x(geo.plateInset), true, "plate left side"));
        EXPECT_TRUE(edgeOutline(plateRow, g.x(W - geo.plateInset), false, "plate right side"));
        for (const int x : {geo.plateInset + 30, W / 2 + 37, W - geo.plateInset - 30}) {
            // A tower's lowest disk over this column ends one row above the
            // plate.
            bool underDisk = false;
            for (int r = 1; r <= geo.rods; ++r)
                if (resting(r, 1)) {
                    const QRect lowest = DiskArea(geo, Rods[r][1], r * geo.columnSpacing, DiskHeight);
                    underDisk = underDisk || (x >= lowest.left() && x <= lowest.right());
                }
            const auto plateColumn = BlackRuns(column(g.x(x)), g.y(geo.baseLine) - 1, height);
            EXPECT_TRUE(edgeOutline(plateColumn, g.y(geo.baseLine), true, "plate top",
                                    underDisk && rowVanishes(g, geo.baseLine - 1)));
            EXPECT_TRUE(edgeOutline(plateColumn, g.y(geo.baseLine + 20), false, "plate bottom"));
        }
    }

    // Outside the letters, only the board's own colours: nothing blurred.
    ::testing::AssertionResult onlyBoardColours(const Bitmap &b) const
    {
        const std::set<Color> colours = boardColours();
        const PixelGrid g = b.grid();
        int foreign = 0;
        std::string first;
        for (int y = 0; y < b.image().height(); ++y) {
            const int ly = g.logicalY(y);
            if (ly >= kFirstLetterRow && ly <= kLastLetterRow)
                continue;
            for (int x = 0; x < b.image().width(); ++x)
                if (!colours.count(PixelAt(b, x, y)) && foreign++ == 0)
                    first = ColorName(PixelAt(b, x, y)) + " at device (" + std::to_string(x) + ", "
                        + std::to_string(y) + ")";
        }
        if (foreign == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << foreign << " pixels of other colours, first " << first;
    }
};

TEST_P(FractionalBoard, ShowsOnlyItsColoursWithEveryOutlineOfOneWidth)
{
    for (const Position &p : kPositions) {
        SCOPED_TRACE(p.name);
        setUp(p);
        SourceSelected = false; // the frame's sides touch the disk's outline
        const auto board = renderAt(p.fourRods, scale());
        EXPECT_TRUE(onlyBoardColours(*board));
        expectEvenOutlines(*board, p.fourRods);
        SourceSelected = p.picked != 0;
        EXPECT_TRUE(onlyBoardColours(*renderAt(p.fourRods, scale())));
    }
}

// A disk crossing the board keeps its outline at every step.
TEST_P(FractionalBoard, FlyingDiskKeepsItsOutlineAtEveryStep)
{
    NewGame(false, 5);
    moveTop(1, 3);
    for (int x = 203; x <= 609; x += 7) {
        SCOPED_TRACE("x " + std::to_string(x));
        const auto image = frameAt(false, scale(), 3, 1, x, 128);
        EXPECT_TRUE(onlyBoardColours(*image));
        expectEvenOutlines(*image, false, 3, 1, x, 128);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FractionalBoard, ::testing::Values(1.25, 1.5, 1.75), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, FractionalBoard, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

class ScaledStrips : public ScaledBoard, public ::testing::WithParamInterface<double> {};

// The quick path wipes a disk by laying the strip of its rod over the
// disk's level: the picture is then exactly the board without that disk,
// at every scale and for every rod.
TEST_P(ScaledStrips, WipeADiskToTheBoardWithoutIt)
{
    const PixelGrid grid(GetParam());
    MakeImages(W, H, grid);
    for (const bool fourRods : {false, true}) {
        const int rods = fourRods ? 4 : 3;
        for (const int disks : {5, 36}) {
            for (int rod = 1; rod <= rods; ++rod) {
                SCOPED_TRACE(std::to_string(disks) + " disks, " + std::to_string(rods) + " rods, rod "
                             + RodLetter(rod));
                NewGame(fourRods, disks);
                if (rod != 1) {
                    moveTop(1, rod);
                    moveTop(1, rod);
                }
                const int level = Rods[rod][0];
                const auto board = renderAt(fourRods, GetParam());
                const BoardGeometry g = geometry(fourRods);
                const int top = g.baseLine - level * DiskHeight - 1;
                const Bitmap &strip = EraseStripFor(g, rod);
                board->canvas().StretchDraw(QRect(EraseStripLeft(g, rod), top, strip.width(), DiskHeight + 1), strip);

                --Rods[rod][0];
                const auto without = renderAt(fourRods, GetParam());
                ++Rods[rod][0];
                EXPECT_TRUE(SamePixels(*board, *without));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledStrips, ::testing::ValuesIn(kScreenScales), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, ScaledStrips, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

} // namespace
} // namespace hanoi::test
