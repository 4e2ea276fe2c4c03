// The pixel-by-pixel comparison of two pictures, with a tolerance per
// channel and with or without alpha.
#include "PixelDifference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace hanoi::test {

namespace {

std::string Describe(QRgb c, bool withAlpha)
{
    char text[40];
    if (withAlpha)
        std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", qRed(c), qGreen(c), qBlue(c), qAlpha(c));
    else
        std::snprintf(text, sizeof text, "(%d, %d, %d)", qRed(c), qGreen(c), qBlue(c));
    return text;
}

} // namespace

PixelDifference ComparePixels(const QImage &actual, const QImage &expected, int tolerance, bool compareAlpha)
{
    PixelDifference difference;
    // Pictures of different sizes are not compared pixel by pixel; the larger area becomes the
    // count, so 2x3 against 4x1 gives 6.
    if (actual.size() != expected.size()) {
        difference.count = std::max(actual.width() * actual.height(), expected.width() * expected.height());
        difference.first = "sizes " + std::to_string(actual.width()) + "x" + std::to_string(actual.height())
            + " and " + std::to_string(expected.width()) + "x" + std::to_string(expected.height());
        return difference;
    }
    // Both pictures are brought to one 32-bit format, so that their rows can be read as QRgb
    // values below.
    const QImage::Format format = compareAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage a = actual.format() == format ? actual : actual.convertToFormat(format);
    const QImage b = expected.format() == format ? expected : expected.convertToFormat(format);
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = rowA[x];
            const QRgb pb = rowB[x];
            if (pa == pb)
                continue;
            // The largest difference of a single channel decides, not the sum: (10, 20, 30)
            // against (12, 20, 27) gives 3, which passes at tolerance 3 and counts at 2. Without
            // compareAlpha, pixels that differ only in their alpha byte give 0 here.
            int channel = std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                                    std::abs(qBlue(pa) - qBlue(pb))});
            if (compareAlpha)
                channel = std::max(channel, std::abs(qAlpha(pa) - qAlpha(pb)));
            if (channel <= tolerance)
                continue;
            // The count is tested before it is raised, so only the first differing pixel is
            // described, in row order from the top left; later ones are just counted.
            if (difference.count++ == 0)
                difference.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is "
                    + Describe(pa, compareAlpha) + ", expected " + Describe(pb, compareAlpha);
        }
    }
    return difference;
}

} // namespace hanoi::test
