// The canvas at screen scales other than 1: where logical pixels fall on
// device pixels, the shapes' device pixels, outlines of one width, letters
// in a font of the device size, clips and change reports.
#include "Pixels.h"

#include "platform/Canvas.h"

#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace hanoi::test; // the pictures' helpers and colours
using platform::Bitmap;
using platform::Color;
using platform::PixelGrid;
using platform::Rgb;

class Scaled : public ::testing::TestWithParam<double> {
protected:
    double scale() const { return GetParam(); }
    // An outline of `width` logical pixels is that many times the scale
    // device pixels, rounded, at least one.
    int deviceWidth(int width) const { return std::max(1, static_cast<int>(std::lround(width * GetParam()))); }
    PixelGrid grid() const { return PixelGrid(GetParam()); }
    bool whole() const { return GetParam() == std::floor(GetParam()); }
};

// ---- The grid ----------------------------------------------------------------

using GridEdges = Scaled;

// Logical pixels tile the device pixels without gaps or overlaps, each
// floor(scale) or ceil(scale) device pixels wide (exactly N at a whole
// scale N; below 1 some have none); every device pixel maps back to the
// logical pixel that holds it; a grid with an origin is the larger
// picture's grid seen from there. A logical rectangle maps back from its
// device pixels to itself, less edge columns or rows that have none; any
// device rectangle lies within the device pixels of the logical rectangle
// it maps to.
TEST_P(GridEdges, TileTheDevicePixelsAndMapBack)
{
    const int narrow = static_cast<int>(std::floor(scale()));
    const int wide = static_cast<int>(std::ceil(scale()));
    for (const int origin : {0, 7, 103, 509}) {
        const PixelGrid g(scale(), QPoint(origin, origin / 2));
        const PixelGrid whole(scale());
        EXPECT_EQ(g.x(0), 0);
        EXPECT_EQ(g.y(0), 0);
        for (int v = -20; v < 900; ++v) {
            const int block = g.x(v + 1) - g.x(v);
            ASSERT_TRUE(block == narrow || block == wide) << "column " << v << " is " << block << " wide";
            ASSERT_EQ(g.x(v), whole.x(origin + v) - whole.x(origin)) << "column " << v << ", origin " << origin;
            for (int d = g.x(v); d < g.x(v + 1); ++d)
                ASSERT_EQ(g.logicalX(d), v) << "device column " << d << ", origin " << origin;
            for (int d = g.y(v); d < g.y(v + 1); ++d)
                ASSERT_EQ(g.logicalY(d), v) << "device row " << d << ", origin " << origin;
            if (this->whole()) {
                ASSERT_EQ(whole.x(v), narrow * v);
            }
        }
    }
    for (const QRect r : {QRect(0, 0, 815, 684), QRect(-3, 5, 1, 1), QRect(119, 546, 169, 17), QRect(7, 9, 2, 3)}) {
        const QRect device = grid().toDevice(r);
        EXPECT_EQ(device.width(), grid().x(r.right() + 1) - grid().x(r.left()));
        if (device.isEmpty())
            continue;
        const QRect back = grid().toLogical(device);
        EXPECT_EQ(grid().toDevice(back), device);
        EXPECT_TRUE(r.contains(back));
        if (scale() >= 1.0) {
            EXPECT_EQ(back, r);
        }
    }
    for (const QRect d : {QRect(0, 0, 1, 1), QRect(3, 4, 5, 2), QRect(100, 57, 200, 301), QRect(611, 0, 1, 513)})
        EXPECT_TRUE(grid().toDevice(grid().toLogical(d)).contains(d))
            << "device " << d.x() << "," << d.y() << " " << d.width() << "x" << d.height();
    EXPECT_EQ(grid().deviceSize(QSize(815, 684)), QSize(grid().x(815), grid().y(684)));
    EXPECT_EQ(grid().lineWidth(1), deviceWidth(1));
    EXPECT_EQ(grid().lineWidth(2), deviceWidth(2));
}

INSTANTIATE_TEST_SUITE_P(Scales, GridEdges, ::testing::ValuesIn(kScreenScales), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, GridEdges, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

// ---- Rectangle -----------------------------------------------------------------

struct LogicalBox {
    int x1, y1, x2, y2;
};

using ScaledRectangle = Scaled;

// Every device pixel of an image against the rule at the scale: the box
// covers the device pixels of its logical pixels, its outline is a ring of
// the pen's width times the scale (rounded) all round, the rest is brush
// (or untouched with a clear brush), nothing outside changes.
TEST_P(ScaledRectangle, CoversItsDevicePixelsWithAnEvenRing)
{
    const PixelGrid g = grid();
    for (const LogicalBox r : {LogicalBox{2, 3, 9, 8},     // inside
                               LogicalBox{1, 1, 19, 11},    // all but the image's edge
                               LogicalBox{0, 0, 20, 12},    // exactly the image
                               LogicalBox{-1, -1, 21, 13},  // outline just outside: all fill
                               LogicalBox{-3, -2, 5, 4},    // over the top-left corner
                               LogicalBox{15, 9, 25, 20},   // over the bottom-right corner
                               LogicalBox{4, -5, 9, 30},    // taller than the image
                               LogicalBox{25, 0, 30, 5},    // wholly outside
                               LogicalBox{5, 5, 6, 6},      // one pixel
                               LogicalBox{5, 5, 7, 7},      // two by two
                               LogicalBox{5, 5, 8, 8},      // one inner pixel
                               LogicalBox{3, 2, 4, 10},     // one column
                               LogicalBox{5, 5, 5, 9},      // empty
                               LogicalBox{5, 5, 9, 5}}) {   // empty
        for (const int penWidth : {1, 2}) {
            for (const bool clear : {false, true}) {
                Bitmap b(20, 12, g);
                platform::Canvas &c = b.canvas();
                c.FillAll(kBackground);
                c.pen() = {kPen, penWidth};
                c.setBrushColor(kFill);
                if (clear)
                    c.setBrushClear();
                c.Rectangle(r.x1, r.y1, r.x2, r.y2);

                const int left = g.x(r.x1), right = g.x(r.x2), top = g.y(r.y1), bottom = g.y(r.y2);
                const int ring = deviceWidth(penWidth);
                EXPECT_TRUE(SamePixels(b, Picture(b.image().size(), [&](int x, int y) {
                    if (x < left || x >= right || y < top || y >= bottom)
                        return kBackground;
                    const bool onRing = x < left + ring || x >= right - ring || y < top + ring || y >= bottom - ring;
                    return onRing ? kPen : (clear ? kBackground : kFill);
                }))) << "box (" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", " << r.y2 << "), pen " << penWidth
                     << (clear ? ", clear brush" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledRectangle, ::testing::ValuesIn(kScreenScales), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, ScaledRectangle, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

// ---- RoundRect -----------------------------------------------------------------

using ScaledRoundRect = Scaled;

// The shape is the logical shape on device pixels: a device pixel belongs
// to it exactly when its logical pixel belongs to the shape drawn at scale
// 1. The outline is every pixel of the shape with a pixel outside within
// the outline's width straight up, down, left or right: the same width
// along every side and round the corners. At a whole-number scale the
// picture is the one at scale 1 with every pixel an N x N block.
TEST_P(ScaledRoundRect, IsTheLogicalShapeWithAnEvenOutline)
{
    const PixelGrid g = grid();
    struct Case {
        int width, height;
        LogicalBox box;
    };
    for (const Case k : {Case{815, 600, {67, 564, 748, 584}}, Case{100, 80, {10, 10, 70, 50}},
                         Case{60, 40, {3, 4, 33, 33}}, Case{60, 40, {-12, -5, 40, 30}}}) {
        Bitmap one(k.width, k.height);
        Bitmap scaled(k.width, k.height, g);
        for (Bitmap *b : {&one, &scaled}) {
            b->canvas().FillAll(kBackground);
            b->canvas().pen() = {kPen, 1};
            b->canvas().setBrushColor(kFill);
            b->canvas().RoundRect(k.box.x1, k.box.y1, k.box.x2, k.box.y2, 20, 20);
        }
        const QImage &image = scaled.image();
        // The logical shape, also beyond the image's edges.
        auto inShape = [&](int x, int y) {
            const int lx = g.logicalX(x);
            const int ly = g.logicalY(y);
            if (ly < k.box.y1 || ly >= k.box.y2)
                return false;
            const platform::Span span = platform::RoundRectSpan(k.box.x1, k.box.y1, k.box.x2, k.box.y2, 20, 20, ly);
            return lx >= span.left && lx < span.right;
        };
        const int ring = deviceWidth(1);
        int wrongShape = 0, wrongColour = 0, wrongBlock = 0;
        for (int y = 0; y < image.height(); ++y) {
            const int ly = g.logicalY(y);
            for (int x = 0; x < image.width(); ++x) {
                const int lx = g.logicalX(x);
                const bool logicalInside = PixelAt(one, lx, ly) != kBackground;
                if (logicalInside != (PixelAt(scaled, x, y) != kBackground) && ++wrongShape <= 3)
                    ADD_FAILURE() << "device (" << x << ", " << y << ") of logical (" << lx << ", " << ly << ")";
                if (!logicalInside)
                    continue;
                bool border = false;
                for (int d = 1; d <= ring; ++d)
                    border = border || !inShape(x - d, y) || !inShape(x + d, y) || !inShape(x, y - d)
                        || !inShape(x, y + d);
                const Color expected = border ? kPen : kFill;
                if (PixelAt(scaled, x, y) != expected && ++wrongColour <= 3)
                    ADD_FAILURE() << "device (" << x << ", " << y << ") is " << ColorName(PixelAt(scaled, x, y))
                                  << ", expected " << ColorName(expected);
                if (whole() && PixelAt(scaled, x, y) != PixelAt(one, lx, ly))
                    ++wrongBlock;
            }
        }
        EXPECT_EQ(wrongShape, 0) << "pixels in or out of the shape against scale 1";
        EXPECT_EQ(wrongColour, 0) << "outline or fill wrong";
        EXPECT_EQ(wrongBlock, 0) << "pixels that differ from their block at scale 1";
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledRoundRect, ::testing::ValuesIn(kScreenScales), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, ScaledRoundRect, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

// ---- TextOut -------------------------------------------------------------------

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int pixels = 0;
};

Ink InkOf(const Bitmap &b)
{
    Ink ink;
    for (int y = 0; y < b.image().height(); ++y)
        for (int x = 0; x < b.image().width(); ++x)
            if (PixelAt(b, x, y) != platform::clWhite) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.pixels;
            }
    return ink;
}

using ScaledText = Scaled;

// A letter is drawn with a font of the device size at the device place of
// its cell: its ink is the scale times as wide and high as at scale 1, at
// the scaled place, and at a whole-number scale it is not the picture at
// scale 1 enlarged (whose every N x N block is of one colour).
TEST_P(ScaledText, LettersAreDrawnInAFontOfTheDeviceSize)
{
    for (const QString &letter : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
        Bitmap one(120, 80);
        Bitmap scaled(120, 80, grid());
        for (Bitmap *b : {&one, &scaled}) {
            b->canvas().setFont(QStringLiteral("Verdana"), 16);
            b->canvas().setBrushClear();
            b->canvas().TextOut(40, 30, letter);
        }
        EXPECT_EQ(scaled.canvas().font().pixelSize(), 21) << "the font stays in logical pixels";
        const Ink a = InkOf(one);
        const Ink b = InkOf(scaled);
        ASSERT_GT(a.pixels, 20);
        const double tolerance = scale() + 1.0;
        EXPECT_NEAR(b.right - b.left + 1, (a.right - a.left + 1) * scale(), 2 * tolerance) << letter.toStdString();
        EXPECT_NEAR(b.bottom - b.top + 1, (a.bottom - a.top + 1) * scale(), 2 * tolerance) << letter.toStdString();
        EXPECT_NEAR(b.left, grid().x(40) + (a.left - 40) * scale(), tolerance) << letter.toStdString();
        EXPECT_NEAR(b.bottom, grid().y(30) + (a.bottom - 30) * scale(), tolerance) << letter.toStdString();
        if (whole() && scale() > 1) {
            const int n = static_cast<int>(scale());
            int mixedBlocks = 0;
            for (int y = b.top - b.top % n; y + n <= scaled.image().height() && y <= b.bottom; y += n)
                for (int x = b.left - b.left % n; x + n <= scaled.image().width() && x <= b.right; x += n) {
                    bool mixed = false;
                    for (int dy = 0; dy < n; ++dy)
                        for (int dx = 0; dx < n; ++dx)
                            mixed = mixed || PixelAt(scaled, x + dx, y + dy) != PixelAt(scaled, x, y);
                    mixedBlocks += mixed;
                }
            EXPECT_GT(mixedBlocks, 10) << letter.toStdString() << " looks like the letter at scale 1 enlarged";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledText, ::testing::ValuesIn(kScreenScales), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, ScaledText, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

// ---- Clip and change reports ----------------------------------------------------

// Drawing operations of every kind, as the board uses them.
std::vector<std::pair<const char *, std::function<void(platform::Canvas &, const Bitmap &)>>> Operations()
{
    return {
        {"FillAll", [](platform::Canvas &c, const Bitmap &) { c.FillAll(platform::clWhite); }},
        {"Rectangle", [](platform::Canvas &c, const Bitmap &) { c.Rectangle(-3, 20, 50, 60); }},
        {"Rectangle 2px clear",
         [](platform::Canvas &c, const Bitmap &) {
             c.pen().width = 2;
             c.setBrushClear();
             c.Rectangle(100, 5, 140, 30);
         }},
        {"RoundRect", [](platform::Canvas &c, const Bitmap &) { c.RoundRect(40, 110, 290, 130, 20, 20); }},
        {"TextOut clear",
         [](platform::Canvas &c, const Bitmap &) {
             c.setBrushClear();
             c.TextOut(196, 115, QStringLiteral("A"));
         }},
        {"TextOut solid", [](platform::Canvas &c, const Bitmap &) { c.TextOut(100, 60, QStringLiteral("B")); }},
        {"Draw", [](platform::Canvas &c, const Bitmap &s) { c.Draw(0, 0, s); }},
        {"Draw over the edges", [](platform::Canvas &c, const Bitmap &s) { c.Draw(120, 140, s); }},
        {"DrawPart", [](platform::Canvas &c, const Bitmap &s) { c.DrawPart(QRect(30, 40, 90, 50), s); }},
        {"StretchDraw", [](platform::Canvas &c, const Bitmap &s) { c.StretchDraw(QRect(-20, 80, 300, 15), s); }},
    };
}

// A source to copy from: a pattern on the same grid.
std::unique_ptr<Bitmap> Pattern(const PixelGrid &g)
{
    auto source = std::make_unique<Bitmap>(300, 150, g);
    QImage &image = const_cast<QImage &>(source->image());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, Rgb(x * 7, y * 11, 77));
    return source;
}

using ScaledClip = Scaled;

// With a clip set, every operation changes exactly the pixels it changes
// without one inside the clip, and none outside.
TEST_P(ScaledClip, ChangesInsideTheClipExactlyAsWithoutIt)
{
    const auto source = Pattern(grid());
    for (const QRect clip : {QRect(45, 25, 60, 40), QRect(0, 100, 300, 3), QRect(199, 0, 2, 150)}) {
        for (const auto &[name, operation] : Operations()) {
            Bitmap free(300, 150, grid());
            Bitmap clipped(300, 150, grid());
            for (Bitmap *b : {&free, &clipped}) {
                b->canvas().FillAll(kBackground);
                b->canvas().setFont(QStringLiteral("Verdana"), 16);
                b->canvas().setBrushColor(kFill);
            }
            const QImage before = clipped.image().copy();
            clipped.canvas().setClip(clip);
            operation(clipped.canvas(), *source);
            clipped.canvas().clearClip();
            operation(free.canvas(), *source);

            const QRect device = grid().toDevice(clip);
            EXPECT_TRUE(SamePixels(clipped, Picture(before.size(), [&](int x, int y) {
                return device.contains(x, y) ? PixelAt(free, x, y) : static_cast<Color>(before.pixel(x, y));
            }))) << name << ", clip " << clip.x() << "," << clip.y() << " " << clip.width() << "x" << clip.height();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledClip, ::testing::ValuesIn(kScreenScales), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, ScaledClip, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

using ScaledChanges = Scaled;

// The paint box shows only what the canvas reports, in logical pixels: the
// device pixels of the reported rectangles hold every changed pixel.
TEST_P(ScaledChanges, ReportEveryChangedDevicePixel)
{
    const auto source = Pattern(grid());
    for (const auto &[name, operation] : Operations()) {
        Bitmap b(300, 150, grid());
        platform::Canvas &c = b.canvas();
        c.FillAll(kBackground);
        c.setFont(QStringLiteral("Verdana"), 16);
        c.setBrushColor(kFill);
        const QImage before = b.image().copy();
        QRegion reported;
        c.onChanged = [&](const QRect &r) { reported += grid().toDevice(r); };
        operation(c, *source);
        c.onChanged = nullptr;
        int changed = 0, missed = 0;
        for (int y = 0; y < b.image().height(); ++y)
            for (int x = 0; x < b.image().width(); ++x)
                if (before.pixel(x, y) != b.image().pixel(x, y)) {
                    ++changed;
                    if (!reported.contains(QPoint(x, y)) && ++missed <= 3)
                        ADD_FAILURE() << name << ": device (" << x << ", " << y << ") changed, not reported";
                }
        EXPECT_GT(changed, 0) << name;
        EXPECT_EQ(missed, 0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledChanges, ::testing::ValuesIn(kScreenScales), ScaleName);
INSTANTIATE_TEST_SUITE_P(ScalesBelowOne, ScaledChanges, ::testing::ValuesIn(kScalesBelowOne), ScaleName);

} // namespace
