// The canvas's shapes at scale 1: its settings, the rounded rectangle's
// corners and outline, letters in their character cell, copies and
// stretched copies pixel for pixel. The rectangle's rule, clips and change
// reports are checked at every scale, 1 included, in ScaledCanvasTest.
#include "Pixels.h"

#include "platform/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using namespace hanoi::test; // the pictures' helpers and colours
using platform::Bitmap;
using platform::Color;
using platform::Rgb;

TEST(CanvasSettings, PenAndBrushPersistAndBrushColourMakesClearBrushSolid)
{
    Bitmap b(40, 20);
    platform::Canvas &c = b.canvas();
    c.FillAll(kBackground);
    c.pen() = {kPen, 1};
    c.setBrushColor(kFill);
    c.Rectangle(0, 0, 5, 5);
    c.RoundRect(20, 0, 40, 20, 20, 20);
    c.Rectangle(6, 0, 11, 5); // same pen and brush, nothing set in between
    EXPECT_TRUE(Box(b, 6, 0, 11, 5, kFill, kPen));

    c.setBrushClear();
    c.setFont(QStringLiteral("Verdana"), 16);
    c.TextOut(0, 6, QStringLiteral("A"));
    c.Rectangle(12, 0, 17, 5); // still clear after the text
    EXPECT_TRUE(Box(b, 12, 0, 17, 5, kBackground, kPen));

    c.setBrushColor(Rgb(1, 2, 3)); // solid again
    EXPECT_FALSE(c.brush().clear);
    c.Rectangle(0, 12, 5, 17);
    EXPECT_TRUE(Box(b, 0, 12, 5, 17, Rgb(1, 2, 3), kPen));
    EXPECT_EQ(c.pen().color, kPen);
    EXPECT_EQ(c.pen().width, 1);
}

// ---- RoundRect -------------------------------------------------------------

struct RoundCase {
    int width, height; // of the image
    int x1, y1, x2, y2;
};

std::ostream &operator<<(std::ostream &os, const RoundCase &r)
{
    return os << "(" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << ") in " << r.width << "x" << r.height;
}

class RoundRectShape : public ::testing::TestWithParam<RoundCase> {};

// The shape is read back from the image: a span per row, symmetric about
// both axes, its corners along a quarter ellipse of radius 10, the pixels
// at its border in the pen colour and all others in the brush colour.
TEST_P(RoundRectShape, HasEllipticCornersAndClosedOutline)
{
    const RoundCase r = GetParam();
    Bitmap b(r.width, r.height);
    platform::Canvas &c = b.canvas();
    c.FillAll(kBackground);
    c.pen() = {kPen, 1};
    c.setBrushColor(kFill);
    c.RoundRect(r.x1, r.y1, r.x2, r.y2, 20, 20);

    auto inShape = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < b.width() && y < b.height() && PixelAt(b, x, y) != kBackground;
    };

    std::vector<int> left, right; // per row of the box
    for (int y = 0; y < b.height(); ++y) {
        int first = -1, last = -1, count = 0;
        for (int x = 0; x < b.width(); ++x)
            if (inShape(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
                ++count;
            }
        if (y < r.y1 || y >= r.y2) {
            EXPECT_EQ(count, 0) << "row " << y << " is outside the box";
            continue;
        }
        ASSERT_GE(first, r.x1) << "row " << y;
        ASSERT_LT(last, r.x2) << "row " << y;
        EXPECT_EQ(count, last - first + 1) << "row " << y << " has a gap";
        left.push_back(first);
        right.push_back(last + 1);
    }

    const int rows = r.y2 - r.y1;
    const double ry = std::min(20, rows) / 2.0;
    for (int i = 0; i < rows; ++i) {
        const int inset = left[i] - r.x1;
        EXPECT_EQ(inset, r.x2 - right[i]) << "row " << r.y1 + i << " is not symmetric left-right";
        EXPECT_EQ(left[i], left[rows - 1 - i]) << "rows " << r.y1 + i << " and " << r.y2 - 1 - i;
        // Distance of the row's centre from the corner ellipses' centre row.
        double dy = 0.0;
        if (i + 0.5 < ry)
            dy = ry - (i + 0.5);
        else if (i + 0.5 > rows - ry)
            dy = (i + 0.5) - (rows - ry);
        const double ideal = 10.0 - 10.0 * std::sqrt(std::max(0.0, 1.0 - (dy / ry) * (dy / ry)));
        EXPECT_LE(std::abs(inset - ideal), 1.0) << "row " << r.y1 + i << ": inset " << inset << ", ellipse " << ideal;
        if (i > 0 && i < rows / 2) {
            EXPECT_LE(inset, left[i - 1] - r.x1) << "row " << r.y1 + i << " widens upwards";
        }
    }
    EXPECT_GT(left.front(), r.x1 + 4) << "the corners are not cut";

    int wrong = 0;
    for (int y = r.y1; y < r.y2; ++y) {
        for (int x = r.x1; x < r.x2; ++x) {
            if (!inShape(x, y))
                continue;
            const bool border = !inShape(x - 1, y) || !inShape(x + 1, y) || !inShape(x, y - 1) || !inShape(x, y + 1);
            const Color expected = border ? kPen : kFill;
            if (PixelAt(b, x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << (border ? "border " : "inside ") << PixelIs(b, x, y, expected).message();
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, RoundRectShape,
                         ::testing::Values(RoundCase{100, 80, 10, 10, 70, 50},      // taller than the corners
                                           RoundCase{815, 684, 67, 564, 748, 584},  // the base plate
                                           RoundCase{60, 40, 5, 5, 40, 30},
                                           RoundCase{60, 40, 3, 4, 33, 33}));

// With a clear brush the shape is its outline alone: the picture with a
// solid brush, its inside left as it was.
TEST(RoundRect, ClearBrushKeepsTheInside)
{
    Bitmap solid(100, 40);
    Bitmap clear(100, 40);
    for (Bitmap *b : {&solid, &clear}) {
        b->canvas().FillAll(kBackground);
        b->canvas().pen() = {kPen, 1};
        b->canvas().setBrushColor(kFill);
    }
    clear.canvas().setBrushClear();
    solid.canvas().RoundRect(10, 5, 90, 35, 20, 20);
    clear.canvas().RoundRect(10, 5, 90, 35, 20, 20);
    ASSERT_TRUE(PixelIs(solid, 50, 20, kFill));
    EXPECT_TRUE(SamePixels(clear, Picture(clear.image().size(), [&](int x, int y) {
        const Color p = PixelAt(solid, x, y);
        return p == kFill ? kBackground : p;
    })));
}

// A rounded rectangle over the image's edges shows exactly the part of the
// same shape drawn whole.
TEST(RoundRect, IsClippedAtTheEdges)
{
    Bitmap whole(140, 100);
    whole.canvas().FillAll(kBackground);
    whole.canvas().setBrushColor(kFill);
    whole.canvas().RoundRect(20, 20, 120, 70, 20, 20);

    struct Shift {
        int dx, dy;
    };
    for (const Shift s : {Shift{-25, 0}, Shift{0, -27}, Shift{-60, -45}, Shift{-30, -10}}) {
        Bitmap part(60, 40);
        part.canvas().FillAll(kBackground);
        part.canvas().setBrushColor(kFill);
        part.canvas().RoundRect(20 + s.dx, 20 + s.dy, 120 + s.dx, 70 + s.dy, 20, 20);
        EXPECT_TRUE(SamePixels(part, whole.image().copy(-s.dx, -s.dy, part.width(), part.height())))
            << "shifted by " << s.dx << ", " << s.dy;
    }
}

// ---- TextOut ---------------------------------------------------------------

struct Extent {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0, dark = 0;
};

Extent changedPixels(const Bitmap &b, Color background)
{
    Extent e;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const Color p = PixelAt(b, x, y);
            if (p == background)
                continue;
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
            ++e.count;
            if (((p >> 8) & 0xFF) < 60)
                ++e.dark;
        }
    return e;
}

TEST(TextOut, DrawsGlyphsInsideTheCharacterCellAtThePoint)
{
    EXPECT_EQ(platform::PointsToPixels(16), 21);
    Bitmap b(120, 80);
    platform::Canvas &c = b.canvas();
    c.FillAll(kBackground);
    c.setFont(QStringLiteral("Verdana"), 16);
    EXPECT_EQ(c.font().pixelSize(), 21);
    c.setBrushClear();
    c.TextOut(40, 30, QStringLiteral("A"));

    const QFontMetrics metrics(c.font());
    const platform::TextRows rows = platform::FontTextRows(c.font());
    const Extent e = changedPixels(b, kBackground);
    ASSERT_GT(e.count, 20) << "no glyph drawn";
    EXPECT_GT(e.dark, 5) << "the glyph is not drawn in black";
    EXPECT_GE(e.minX, 40);
    EXPECT_LE(e.maxX, 40 + metrics.horizontalAdvance(QStringLiteral("A")));
    EXPECT_GE(e.minY, 30) << "the text is drawn above its cell (baseline at y?)";
    // The capital stands on the baseline, 20 rows below the cell's top
    // whatever the release's font engine reports as the ascent: its last
    // row of ink is the row above.
    EXPECT_EQ(e.maxY, 30 + 20 - 1) << "the capital does not stand on the baseline";
    // With a clear brush everything but the glyph keeps the background.
    EXPECT_TRUE(PixelIs(b, 40, 30, kBackground));
    EXPECT_LT(e.count, metrics.horizontalAdvance(QStringLiteral("A")) * rows.height / 2);
}

// The rows of the character cell come from the font file, the same on
// every release: those Qt 6.4 gives DejaVu Sans (what "Verdana" is here)
// at the sizes of the rod letters at the usual screen scales, where later
// Qt releases give some of these sizes an ascent 1/64 pixel smaller and
// round it a pixel higher (7 and 21 pixels).
TEST(TextRows, AreTheFontFilesAtEverySize)
{
    const struct {
        int pixels, ascent, height;
    } sizes[] = {{7, 7, 9},    {12, 11, 14}, {21, 20, 25}, {26, 24, 30}, {32, 30, 38}, {35, 32, 40},
                 {37, 34, 43}, {42, 39, 49}, {53, 49, 62}, {63, 58, 73}, {84, 78, 98}};
    for (const auto &size : sizes) {
        QFont font(QStringLiteral("Verdana"));
        font.setPixelSize(size.pixels);
        const platform::TextRows rows = platform::FontTextRows(font);
        EXPECT_EQ(rows, (platform::TextRows{size.ascent, size.height})) << size.pixels << " pixels: ascent "
                                                                          << rows.ascent << ", height " << rows.height;
    }
    // Beside the engine's own metrics, at any size, they differ by its
    // rounding at most.
    for (int pixels = 4; pixels <= 120; ++pixels) {
        QFont font(QStringLiteral("Verdana"));
        font.setPixelSize(pixels);
        const QFontMetricsF engine(font);
        const platform::TextRows rows = platform::FontTextRows(font);
        EXPECT_LE(std::abs(rows.ascent - engine.ascent()), 0.5 + 1.0 / 64) << pixels << " pixels";
        EXPECT_LE(std::abs(rows.height - rows.ascent - engine.descent()), 0.5 + 1.0 / 64) << pixels << " pixels";
    }
}

// A solid brush fills the character cell (the advance wide, the font's
// ascent and descent high) and the glyph is drawn on it as on any background.
TEST(TextOut, SolidBrushFillsTheCell)
{
    Bitmap solid(120, 80);
    Bitmap expected(120, 80);
    for (Bitmap *b : {&solid, &expected}) {
        b->canvas().FillAll(kBackground);
        b->canvas().setFont(QStringLiteral("Verdana"), 16);
    }
    solid.canvas().setBrushColor(kFill);
    solid.canvas().TextOut(40, 30, QStringLiteral("A"));

    const QFontMetrics metrics(expected.canvas().font());
    platform::Canvas &e = expected.canvas();
    e.pen() = {kFill, 1};
    e.setBrushColor(kFill);
    e.Rectangle(40, 30, 40 + metrics.horizontalAdvance(QStringLiteral("A")),
                30 + platform::FontTextRows(expected.canvas().font()).height);
    e.setBrushClear();
    e.TextOut(40, 30, QStringLiteral("A"));
    ASSERT_GT(changedPixels(expected, kFill).dark, 5) << "no glyph drawn";
    EXPECT_TRUE(SamePixels(solid, expected));
}

// Letters over the image's edges show exactly the part of the same letters
// drawn whole.
TEST(TextOut, IsClippedAtTheEdges)
{
    constexpr int kMargin = 40;
    Bitmap part(30, 20);
    Bitmap whole(30 + 2 * kMargin, 20 + 2 * kMargin);
    for (const auto &[b, shift] : {std::pair{&part, 0}, std::pair{&whole, kMargin}}) {
        platform::Canvas &c = b->canvas();
        c.FillAll(kBackground);
        c.setFont(QStringLiteral("Verdana"), 16);
        c.setBrushClear();
        c.TextOut(-6 + shift, -8 + shift, QStringLiteral("W"));
        c.TextOut(22 + shift, 10 + shift, QStringLiteral("W"));
    }
    const QImage expected = whole.image().copy(kMargin, kMargin, part.width(), part.height());
    ASSERT_FALSE(SamePixels(Picture(expected.size(), [](int, int) { return kBackground; }), expected))
        << "the letters miss the image";
    EXPECT_TRUE(SamePixels(part, expected));
}

// ---- Draw and StretchDraw --------------------------------------------------

Color patternColor(int x, int y)
{
    return Rgb(x * 7, y * 11, 77);
}

void fillPattern(Bitmap &b)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            b.canvas().pen() = {patternColor(x, y), 1};
            b.canvas().Rectangle(x, y, x + 1, y + 1);
        }
}

struct DrawCase {
    int sourceWidth, sourceHeight, x, y;
};

std::ostream &operator<<(std::ostream &os, const DrawCase &d)
{
    return os << d.sourceWidth << "x" << d.sourceHeight << " at (" << d.x << ", " << d.y << ")";
}

class DrawCopy : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawCopy, CopiesPixelForPixelAndClips)
{
    const DrawCase d = GetParam();
    Bitmap source(d.sourceWidth, d.sourceHeight);
    fillPattern(source);
    Bitmap target(50, 40);
    target.canvas().FillAll(kBackground);
    target.canvas().Draw(d.x, d.y, source);

    EXPECT_TRUE(SamePixels(target, Picture(target.image().size(), [&](int x, int y) {
        const int sx = x - d.x, sy = y - d.y;
        const bool covered = sx >= 0 && sy >= 0 && sx < d.sourceWidth && sy < d.sourceHeight;
        return covered ? patternColor(sx, sy) : kBackground;
    })));
}

INSTANTIATE_TEST_SUITE_P(Positions, DrawCopy,
                         ::testing::Values(DrawCase{30, 20, 5, 7}, DrawCase{30, 20, -10, -5},
                                           DrawCase{30, 20, 35, 30}, DrawCase{30, 20, 0, 0},
                                           DrawCase{50, 20, 0, 10},    // full rows
                                           DrawCase{50, 20, 0, -6},    // full rows, clipped at the top
                                           DrawCase{50, 40, 0, 0},     // the whole image
                                           DrawCase{60, 50, -5, -5},   // larger than the target
                                           DrawCase{30, 20, 50, 0}));  // wholly outside

// Squeezing a 19-row strip: every target row is one whole source row, taken
// in order from the first row on; nothing outside the rectangle changes.
TEST(StretchDraw, SqueezesRowsInOrder)
{
    Bitmap source(202, 19);
    fillPattern(source);
    for (const int rows : {19, 17, 15}) {
        Bitmap target(260, 40);
        target.canvas().FillAll(kBackground);
        target.canvas().StretchDraw(QRect(30, 10, 202, rows), source);
        int previous = -1;
        for (int y = 0; y < target.height(); ++y) {
            if (y < 10 || y >= 10 + rows) {
                for (int x = 0; x < target.width(); ++x)
                    ASSERT_TRUE(PixelIs(target, x, y, kBackground)) << rows << " rows";
                continue;
            }
            // Which source row is this?
            const int sy = static_cast<int>((PixelAt(target, 30, y) >> 8) & 0xFF) / 11;
            EXPECT_GE(sy, previous + 1) << "row " << y << " of " << rows << " repeats or goes back";
            EXPECT_LE(sy, previous + 2) << "row " << y << " of " << rows << " skips more than one row";
            previous = sy;
            for (int x = 0; x < target.width(); ++x) {
                const Color expected = x >= 30 && x < 232 ? patternColor(x - 30, sy) : kBackground;
                ASSERT_TRUE(PixelIs(target, x, y, expected)) << rows << " rows";
            }
        }
        EXPECT_GE(previous, 17) << "the last rows of the source are lost";
        if (rows == 19) {
            EXPECT_EQ(previous, 18);
        }
    }
}

} // namespace
