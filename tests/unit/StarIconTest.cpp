// The program's icon: the star it paints is an orange star lit from the
// upper left, its SVG text shows the same picture, and the files the icon
// tool wrote for the desktop's icon theme are that star.
#include "PixelDifference.h"

#include "window/StarIcon.h"

#include <QDirIterator>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace hanoi {
namespace {

const int kIconSizes[] = {HANOI_ICON_SIZES}; // the sizes the icon theme gets

// Two renderings of the same shapes differ by a little rounding in the
// anti-aliasing of edges; a wrong colour or a misplaced shape differs by far
// more.
constexpr int kChannelTolerance = 8;

QImage RenderSvg(const QByteArray &svg, int size)
{
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid()) << svg.toStdString();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

// The SVG rendering may differ from the painted image by more than the
// tolerance, in a colour channel or in alpha, at no more than one pixel in
// a thousand.
::testing::AssertionResult LooksLike(const QImage &actual, const QImage &expected)
{
    const test::PixelDifference difference =
        test::ComparePixels(actual, expected, kChannelTolerance, /*compareAlpha=*/true);
    const int allowed = expected.width() * expected.height() / 1000;
    if (difference.count <= allowed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference.count << " pixels differ (at most " << allowed
                                         << " may), first " << difference.first;
}

class StarIconSizes : public ::testing::TestWithParam<int> {};

TEST_P(StarIconSizes, IsAnOrangeStarLitFromTheUpperLeft)
{
    const int size = GetParam();
    const QImage star = StarIconImage(size);
    ASSERT_EQ(star.size(), QSize(size, size));

    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        EXPECT_EQ(qAlpha(star.pixel(corner)), 0) << "corner " << corner.x() << ", " << corner.y();
    // Neighbouring facets leave seams of nearly opaque pixels where they meet.
    const auto inside = [](const QColor &c) { return c.alpha() >= 240; };
    EXPECT_TRUE(inside(star.pixelColor(size / 2, size / 2))) << "centre";

    // Pixels inside the star: their hue, and their lightness on either side
    // of the diagonal from the lower left to the upper right.
    double hueSum = 0;
    int opaque = 0;
    double light[2] = {0, 0};
    int count[2] = {0, 0};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QColor c = star.pixelColor(x, y);
            if (!inside(c))
                continue;
            hueSum += c.hsvHue();
            ++opaque;
            const int side = (x + y < size) ? 0 : 1;
            light[side] += c.lightnessF();
            ++count[side];
        }
    }
    ASSERT_GT(opaque, size * size / 5) << "the star covers too little of the square";
    const double hue = hueSum / opaque;
    EXPECT_GE(hue, 20) << "not orange";
    EXPECT_LE(hue, 36) << "not orange";
    ASSERT_GT(count[0], 0);
    ASSERT_GT(count[1], 0);
    EXPECT_GT(light[0] / count[0], 1.3 * light[1] / count[1])
        << "the upper left half is not clearly lighter than the lower right half";
}

TEST_P(StarIconSizes, SvgShowsThePaintedStar)
{
    const int size = GetParam();
    EXPECT_TRUE(LooksLike(RenderSvg(StarIconSvg(size).toUtf8(), size), StarIconImage(size)));
}

INSTANTIATE_TEST_SUITE_P(StarIcon, StarIconSizes, ::testing::ValuesIn(kIconSizes));

// The files under the icon tool's output folder whose names match `pattern`.
QStringList IconFiles(const QString &pattern)
{
    QStringList files;
    QDirIterator it(QStringLiteral(HANOI_ICON_BUILD_DIR), {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The icon tool wrote one PNG for each size of the theme, each the star
// painted at its size, pixel for pixel, and one SVG, which shows the star
// painted at the SVG's own size.
TEST(StarIconFiles, AreThePaintedStar)
{
    std::vector<int> sizes;
    for (const QString &file : IconFiles(QStringLiteral("*.png"))) {
        SCOPED_TRACE(file.toStdString());
        const QImage image(file);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), image.height());
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32),
                  StarIconImage(image.width()).convertToFormat(QImage::Format_ARGB32));
        sizes.push_back(image.width());
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, std::vector<int>(std::begin(kIconSizes), std::end(kIconSizes)))
        << "PNG sizes under " HANOI_ICON_BUILD_DIR;

    const QStringList svgs = IconFiles(QStringLiteral("*.svg"));
    ASSERT_EQ(svgs.size(), 1) << "SVG files under " HANOI_ICON_BUILD_DIR;
    QFile in(svgs.front());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << svgs.front().toStdString();
    const QByteArray text = in.readAll();
    const int size = QSvgRenderer(text).defaultSize().width();
    ASSERT_GT(size, 0) << text.toStdString();
    EXPECT_TRUE(LooksLike(RenderSvg(text, size), StarIconImage(size)));
}

} // namespace
} // namespace hanoi
