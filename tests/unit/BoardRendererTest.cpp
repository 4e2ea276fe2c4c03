// The board as the renderer draws it: plate, rods, disks and letters in
// their places, the disk height and the disks' widths and colours for every
// game, and the selection frame round the picked rod's top disk.
#include "BoardFixture.h"
#include "../support/NamedCases.h"

#include "drawing/BoardRenderer.h"
#include "drawing/Geometry.h"
#include "platform/Canvas.h"
#include "puzzle/Reset.h"
#include "puzzle/State.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace hanoi::test {
namespace {

using platform::Bitmap;
using platform::Color;
using platform::Rgb;

class BoardRendererTest : public BoardTest {
protected:
    // Rows from the plate's bottom edge down to the cleared area's last row
    // hold the rod letters and nothing else: under each rod its letter in
    // Verdana of 16 points (21 pixels), its character cell's top-left corner
    // 7 columns left of the rod's centre and 25 rows below the base line,
    // so its ink fills exactly the font's tight bounds of that letter there,
    // standing on the baseline the font file's ascent below the cell's top.
    // The capitals' ink lies on the same rows on every release (593 to 608,
    // where Debian 12 has always drawn them). No two letters look alike.
    static void expectLetterRows(const Bitmap &board, bool fourRods)
    {
        const BoardGeometry g = geometry(fourRods);
        QFont font(QStringLiteral("Verdana"));
        font.setPixelSize(21);
        const QFontMetrics metrics(font);
        const int ascent = platform::FontTextRows(font).ascent;
        const QRect rows(0, 584, W, 31);
        std::vector<QRect> letters;
        for (int r = 1; r <= g.rods; ++r) {
            SCOPED_TRACE(std::string("letter ") + RodLetter(r));
            const QPoint cell(r * g.columnSpacing - 7, g.baseLine + 25);
            const QRect ink = metrics.tightBoundingRect(QString(QLatin1Char(RodLetter(r))))
                                  .translated(cell + QPoint(0, ascent));
            ASSERT_GE(ink.width(), 8);
            ASSERT_TRUE(rows.contains(ink));
            // The ink near the rod reaches every side of the bounds and no
            // further.
            QRect found;
            for (int y = rows.top(); y <= rows.bottom(); ++y)
                for (int x = ink.left() - 5; x <= ink.right() + 5; ++x)
                    if (PixelAt(board, x, y) != kWhite)
                        found = found.united(QRect(x, y, 1, 1));
            EXPECT_EQ(found, ink);
            EXPECT_EQ(found.top(), 593);
            EXPECT_EQ(found.bottom(), 608);
            for (const QRect &earlier : letters)
                EXPECT_NE(board.image().copy(earlier), board.image().copy(ink)) << "looks like an earlier letter";
            letters.push_back(ink);
        }
        int stray = 0;
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            for (int x = 0; x < W; ++x)
                stray += PixelAt(board, x, y) != kWhite
                    && std::none_of(letters.begin(), letters.end(), [&](const QRect &l) { return l.contains(x, y); });
        EXPECT_EQ(stray, 0) << "ink outside the letters";
    }

    // The visible parts of a rod that carries `disks` disks of height DH
    // from the base line up (rod rectangle (x1, top, x1 + 9, 565)).
    static void expectRodAround(const Bitmap &board, int centre, int top, int disks, int dh)
    {
        EXPECT_TRUE(PixelIs(board, centre, top - 1, kWhite));
        for (int x = centre - 4; x <= centre + 4; ++x)
            EXPECT_TRUE(PixelIs(board, x, top, kBlack));
        auto visibleRow = [&](int y) {
            EXPECT_TRUE(PixelIs(board, centre - 5, y, kWhite));
            EXPECT_TRUE(PixelIs(board, centre - 4, y, kBlack));
            for (int x = centre - 3; x <= centre + 3; ++x)
                EXPECT_TRUE(PixelIs(board, x, y, kRodColor));
            EXPECT_TRUE(PixelIs(board, centre + 4, y, kBlack));
            EXPECT_TRUE(PixelIs(board, centre + 5, y, kWhite));
        };
        for (int y = top + 1; y < 564 - disks * dh; ++y)
            visibleRow(y);
        for (int k = 1; k <= disks; ++k) // the free last row of every level
            visibleRow(564 - k * dh + dh - 1);
        EXPECT_TRUE(PixelIs(board, centre, 564, kBlack)); // on the plate's top row
    }
};

TEST_F(BoardRendererTest, ThreeRodsThreeDisks)
{
    NewGame(false, 3);
    auto board = std::make_unique<Bitmap>(W, H);
    board->canvas().FillAll(kMarker);
    RenderBoard(board->canvas(), false, W, H);
    const Bitmap &b = *board;
    EXPECT_EQ(DiskHeight, 18);

    // Rods (199, 500, 208, 565), (402, ...), (605, ...); B and C are empty.
    EXPECT_TRUE(Box(b, 402, 500, 411, 565, kRodColor));
    EXPECT_TRUE(Box(b, 605, 500, 614, 565, kRodColor));
    EXPECT_TRUE(PixelIs(b, 406, 499, kWhite));
    expectRodAround(b, 203, 500, 3, 18);

    // Disks 1 to 3 on rod A, each with white on both sides.
    struct DiskBox {
        int x1, y1, x2, y2;
        Color color;
    };
    for (const DiskBox d : {DiskBox{119, 546, 288, 563, Rgb(204, 204, 51)},
                            DiskBox{135, 528, 272, 545, Rgb(153, 153, 102)},
                            DiskBox{151, 510, 256, 527, Rgb(102, 102, 153)}}) {
        EXPECT_TRUE(Box(b, d.x1, d.y1, d.x2, d.y2, d.color));
        EXPECT_TRUE(PixelIs(b, d.x1 - 1, d.y1 + 5, kWhite));
        EXPECT_TRUE(PixelIs(b, d.x2, d.y1 + 5, kWhite));
        EXPECT_TRUE(PixelIs(b, d.x1 + 2, d.y2, kWhite)); // the free row below
        EXPECT_TRUE(PixelIs(b, d.x1 + 2, d.y1 - 1, kWhite));
    }

    expectLetterRows(b, false);

    // Everything down to row 614 is drawn, nothing below it.
    int markedAbove = 0, unmarkedBelow = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool marked = PixelAt(b, x, y) == kMarker;
            if (y <= 614)
                markedAbove += marked;
            else
                unmarkedBelow += !marked;
        }
    EXPECT_EQ(markedAbove, 0);
    EXPECT_EQ(unmarkedBelow, 0);
    EXPECT_TRUE(PixelIs(b, 0, 0, kWhite));
    EXPECT_TRUE(PixelIs(b, W - 1, 614, kWhite));

    // What the animation frames rely on: black 1-pixel pen, the board's
    // font, the brush of the last disk.
    const platform::Canvas &c = board->canvas();
    EXPECT_EQ(board->canvas().pen().color, kBlack);
    EXPECT_EQ(board->canvas().pen().width, 1);
    EXPECT_EQ(c.font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(c.font().pixelSize(), 21);
    EXPECT_FALSE(c.brush().clear);
    EXPECT_EQ(c.brush().color, Rgb(102, 102, 153));
}

// Drawn by the four-rod form itself, after the fitting.
TEST_F(BoardRendererTest, FourRodsThreeDisks)
{
    NewGame(true, 3);
    auto board = std::make_unique<Bitmap>(W, H);
    FitDiskHeight(H);
    PaintFourRods(board->canvas(), W, H);
    const Bitmap &b = *board;

    // Rods at 163, 326, 489, 652.
    EXPECT_TRUE(Box(b, 322, 500, 331, 565, kRodColor));
    EXPECT_TRUE(Box(b, 485, 500, 494, 565, kRodColor));
    EXPECT_TRUE(Box(b, 648, 500, 657, 565, kRodColor));
    expectRodAround(b, 163, 500, 3, 18);
    // Nothing where the three-rod board has its rods.
    EXPECT_TRUE(PixelIs(b, 406, 520, kWhite));
    EXPECT_TRUE(PixelIs(b, 609, 520, kWhite));

    EXPECT_TRUE(Box(b, 96, 546, 231, 563, Rgb(204, 204, 51)));
    EXPECT_TRUE(Box(b, 109, 528, 218, 545, Rgb(153, 153, 102)));
    EXPECT_TRUE(Box(b, 122, 510, 205, 527, Rgb(102, 102, 153)));
    EXPECT_TRUE(PixelIs(b, 95, 550, kWhite));
    EXPECT_TRUE(PixelIs(b, 231, 550, kWhite));

    expectLetterRows(b, true);
}

// The base plate's place: its outline's columns at its middle row, and its
// top row right below the free row under the lowest disks. Its shape and
// its pixel rule are the rounded rectangle's (RoundRectShape with the
// plate's own box).
TEST_F(BoardRendererTest, BasePlateStandsBelowTheDisks)
{
    struct Plate {
        bool fourRods;
        int left, right; // outline columns
    };
    for (const Plate p : {Plate{false, 67, 747}, Plate{true, 40, 774}}) {
        SCOPED_TRACE(p.fourRods ? "four rods" : "three rods");
        NewGame(p.fourRods, 3);
        const auto board = render(p.fourRods);
        const Bitmap &b = *board;
        EXPECT_TRUE(PixelIs(b, p.left - 1, 574, kWhite));
        EXPECT_TRUE(PixelIs(b, p.left, 574, kBlack));
        EXPECT_TRUE(PixelIs(b, p.right, 574, kBlack));
        EXPECT_TRUE(PixelIs(b, p.right + 1, 574, kWhite));
        // Between rods A and B, beyond the disks.
        EXPECT_TRUE(PixelIs(b, 300, 563, kWhite));
        EXPECT_TRUE(PixelIs(b, 300, 564, kBlack));
    }
}

// The tallest towers: disk height 14, rod tops at row 50.
TEST_F(BoardRendererTest, ThirtySixDisks)
{
    struct Mode {
        bool fourRods;
        int centre;
        int largestHalf, smallestHalf;
    };
    for (const Mode m : {Mode{false, 203, 98, 28}, Mode{true, 163, 78, 8}}) {
        SCOPED_TRACE(m.fourRods ? "four rods" : "three rods");
        NewGame(m.fourRods, 36);
        const auto board = render(m.fourRods);
        const Bitmap &b = *board;
        const BoardGeometry g = geometry(m.fourRods);
        EXPECT_EQ(DiskHeight, 14);
        EXPECT_EQ(HalfWidth(g, 1), m.largestHalf);
        EXPECT_EQ(HalfWidth(g, 36), m.smallestHalf);

        // Rod A's top at row 50 shows above the top disk (rows 60 to 72).
        EXPECT_TRUE(PixelIs(b, m.centre, 49, kWhite));
        EXPECT_TRUE(PixelIs(b, m.centre, 50, kBlack));
        EXPECT_TRUE(PixelIs(b, m.centre, 55, kRodColor));
        EXPECT_TRUE(PixelIs(b, m.centre, 59, kRodColor));
        EXPECT_TRUE(Box(b, g.columnSpacing * 2 - 4, 50, g.columnSpacing * 2 + 5, 565, kRodColor));

        const int s = m.smallestHalf, l = m.largestHalf;
        EXPECT_TRUE(Box(b, m.centre - s, 60, m.centre + s + 1, 73, DiskColor(36)));
        EXPECT_TRUE(Box(b, m.centre - l, 550, m.centre + l + 1, 563, DiskColor(1)));
        EXPECT_EQ(DiskColor(36), Rgb(39, 39, 216));
        EXPECT_EQ(DiskColor(1), Rgb(249, 249, 6));
        for (int k = 1; k <= 36; ++k) { // the free row of every level
            EXPECT_TRUE(PixelIs(b, m.centre - 3, 564 - k * 14 + 13, kRodColor)) << "level " << k;
            EXPECT_TRUE(PixelIs(b, m.centre - 3, 564 - k * 14, kBlack)) << "level " << k;
        }
    }
}

struct HeightCase : NamedCase {
    int disks;
    int diskHeight;
};

HeightCase Height(int disks, int diskHeight) { return {std::to_string(disks) + "disks", disks, diskHeight}; }

class DiskHeightFit : public BoardTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(DiskHeightFit, ForTheBoardHeight)
{
    DiskCount = GetParam().disks;
    DiskHeight = 3; // whatever the last game left
    FitDiskHeight(H);
    EXPECT_EQ(DiskHeight, GetParam().diskHeight);
}

INSTANTIATE_TEST_SUITE_P(Heights, DiskHeightFit,
                         ::testing::Values(Height(3, 18), Height(5, 18), Height(29, 18), Height(30, 17),
                                           Height(31, 16), Height(32, 16), Height(33, 15), Height(34, 15),
                                           Height(35, 14), Height(36, 14)),
                         CaseName);

// For every game: the tallest height up to 18 whose tower leaves 40 pixels
// above it, so the rods' tops stay at least 30 rows below the top edge.
class BoardQuantities : public BoardTest {};

TEST_F(BoardQuantities, DiskHeightIsTheLargestThatFits)
{
    for (int n = kMinDisks; n <= kMaxDisks; ++n) {
        DiskCount = n;
        FitDiskHeight(H);
        EXPECT_LE(DiskHeight, 18) << n;
        EXPECT_LE(n * DiskHeight, H - BaseOffset - 40) << n;
        if (DiskHeight < 18) {
            EXPECT_GT(n * (DiskHeight + 1), H - BaseOffset - 40) << n;
        }
        EXPECT_GE(H - BaseOffset - n * DiskHeight - 10, 30) << n;
    }
}

// Whatever the game, every disk is narrower than the one below it, the
// largest within the half-width limit and the smallest still wider than
// the rod, and its colour differs from its neighbours'.
TEST_F(BoardQuantities, EveryDiskHasAWidthAndColourOfItsOwn)
{
    constexpr int kRodHalfWidth = 4; // a rod's outline columns stand 4 either side of its centre
    for (const bool fourRods : {false, true}) {
        const BoardGeometry g = geometry(fourRods);
        for (int n = kMinDisks; n <= kMaxDisks; ++n) {
            SCOPED_TRACE(::testing::Message() << n << (fourRods ? " disks, four rods" : " disks, three rods"));
            NewGame(fourRods, n);
            EXPECT_LT(HalfWidth(g, 1), g.halfWidthLimit);
            EXPECT_GT(HalfWidth(g, n), kRodHalfWidth) << "the top disk is no wider than the rod";
            for (int k = 2; k <= n; ++k) {
                EXPECT_LT(HalfWidth(g, k), HalfWidth(g, k - 1)) << "disk " << k;
                EXPECT_NE(DiskColor(k), DiskColor(k - 1)) << "disk " << k;
            }
        }
    }
}

TEST_F(BoardQuantities, DiskColours)
{
    struct ColourCase {
        int colorStep, disk;
        Color color;
    };
    for (const ColourCase c : {ColourCase{51, 1, Rgb(204, 204, 51)}, ColourCase{51, 2, Rgb(153, 153, 102)},
                               ColourCase{51, 3, Rgb(102, 102, 153)}, ColourCase{36, 5, Rgb(75, 75, 180)},
                               ColourCase{51, 6, Rgb(205, 205, 50)},     // 306 wraps to 50
                               ColourCase{6, 36, Rgb(39, 39, 216)}, ColourCase{7, 36, Rgb(3, 3, 252)},
                               ColourCase{300, 1, Rgb(211, 211, 44)}}) { // only the low 8 bits count
        ColorStep = c.colorStep;
        EXPECT_EQ(ColorName(DiskColor(c.disk)), ColorName(c.color)) << c.disk << " at step " << c.colorStep;
    }
}

// ---- Selection frame ---------------------------------------------------------

struct FrameCase : test::NamedCase {
    bool fourRods;
    int moveToRod;  // the top disk of rod A is moved there first (0: none)
    int leftOnRod4; // disks left on rod 4 from an earlier four-rod game
    int sourceRod;
    bool selected;
    int x1, y1, x2, y2; // expected frame; x2 == 0: no frame
};

class SelectionFrame : public BoardTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SelectionFrame, FramesTheTopDiskOfThePickedRod)
{
    const FrameCase c = GetParam();
    NewGame(c.fourRods, 3);
    if (c.moveToRod)
        moveTop(1, c.moveToRod);
    for (int k = 1; k <= c.leftOnRod4; ++k)
        Rods[4][++Rods[4][0]] = k;
    const auto plain = render(c.fourRods);

    SourceRod = c.sourceRod;
    SourceSelected = c.selected;
    auto framedImage = std::make_unique<Bitmap>(W, H);
    RenderBoard(framedImage->canvas(), c.fourRods, W, H);
    const Bitmap &framed = *framedImage;
    EXPECT_EQ(framedImage->canvas().pen().width, 1);
    EXPECT_EQ(framedImage->canvas().pen().color, kBlack);

    if (c.x2 == 0) {
        EXPECT_TRUE(SamePixels(framed, *plain));
        return;
    }
    EXPECT_TRUE(framedImage->canvas().brush().clear);
    // A 2-pixel black ring along the rectangle, nothing changed inside it
    // or anywhere else.
    EXPECT_TRUE(SamePixels(framed, Picture(plain->image().size(), [&](int x, int y) {
        const bool ring = x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2
            && (x < c.x1 + 2 || x >= c.x2 - 2 || y < c.y1 + 2 || y >= c.y2 - 2);
        return ring ? kBlack : PixelAt(*plain, x, y);
    })));
}

INSTANTIATE_TEST_SUITE_P(
    Picks, SelectionFrame,
    ::testing::Values(FrameCase{"RodA", false, 0, 0, 1, true, 150, 509, 258, 528},
                      FrameCase{"RodCOneDisk", false, 3, 0, 3, true, 556, 545, 664, 564},
                      FrameCase{"FourRodsRodA", true, 0, 0, 1, true, 121, 509, 207, 528},
                      FrameCase{"FourRodsRodD", true, 4, 0, 4, true, 610, 545, 696, 564},
                      FrameCase{"NotSelected", false, 0, 0, 1, false, 0, 0, 0, 0},
                      FrameCase{"EmptyRod", false, 0, 0, 2, true, 0, 0, 0, 0},
                      FrameCase{"FourRodsEmptyRodD", true, 0, 0, 4, true, 0, 0, 0, 0},
                      FrameCase{"RodDWithThreeRods", false, 0, 2, 4, true, 0, 0, 0, 0}),
    test::CaseName);

} // namespace
} // namespace hanoi::test
