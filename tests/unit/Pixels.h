// Pixel helpers for the canvas and drawing tests.
#pragma once

#include "PixelDifference.h"

#include "platform/Canvas.h"

#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace hanoi::test {

// The scales a desktop sets (100 %, 125 %, 150 %, 175 %, 200 %), and the
// name of a test case for one of them ("x150").
inline const std::vector<double> kScreenScales = {1.0, 1.25, 1.5, 1.75, 2.0};
// The scales below 1 the window comes at to fit a small screen: half (the
// smallest), three quarters, a 1024 x 600 screen's (552 of 684 rows), and
// five sixths, whose edges fall at every kind of fraction.
inline const std::vector<double> kScalesBelowOne = {0.5, 0.75, 552.0 / 684, 5.0 / 6};
inline std::string ScaleName(const ::testing::TestParamInfo<double> &info)
{
    return "x" + std::to_string(std::lround(info.param * 100));
}

// Colours of the canvas tests, none of them the board's.
inline constexpr platform::Color kBackground = platform::Rgb(10, 200, 10);
inline constexpr platform::Color kPen = platform::Rgb(200, 0, 0);
inline constexpr platform::Color kFill = platform::Rgb(0, 0, 200);

inline std::string ColorName(platform::Color c)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%u, %u, %u)", (c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu);
    return text;
}

inline platform::Color PixelAt(const platform::Bitmap &b, int x, int y)
{
    return reinterpret_cast<const platform::Color *>(b.image().constScanLine(y))[x];
}

// Checks one pixel; the message names the pixel and both colours.
inline ::testing::AssertionResult PixelIs(const platform::Bitmap &b, int x, int y, platform::Color expected)
{
    const platform::Color actual = PixelAt(b, x, y);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << ColorName(actual)
                                         << ", expected " << ColorName(expected);
}

// The rectangle (x1, y1, x2, y2), covering x1 <= x < x2 and y1 <= y < y2,
// has an outline ring of `ring` pixels in `pen` and, unless `checkInside` is
// false, the rest filled with `fill`.
inline ::testing::AssertionResult Box(const platform::Bitmap &b, int x1, int y1, int x2, int y2,
                                      platform::Color fill, platform::Color pen = platform::clBlack,
                                      int ring = 1, bool checkInside = true)
{
    int wrong = 0;
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "box (" << x1 << ", " << y1 << ", " << x2 << ", " << y2 << "):";
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            const bool onRing = x < x1 + ring || x >= x2 - ring || y < y1 + ring || y >= y2 - ring;
            if (!onRing && !checkInside)
                continue;
            const platform::Color expected = onRing ? pen : fill;
            const platform::Color actual = PixelAt(b, x, y);
            if (actual != expected && ++wrong <= 5)
                result << " (" << x << ", " << y << ") is " << ColorName(actual) << " not " << ColorName(expected)
                       << ";";
        }
    }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return result << " " << wrong << " wrong pixels";
}

// The picture of the given device size whose pixel (x, y) is pixel(x, y):
// the expected image of a test, built from rules it states itself.
inline QImage Picture(QSize size, const std::function<platform::Color(int x, int y)> &pixel)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<platform::Color *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = pixel(x, y);
    }
    return image;
}

// Every device pixel of `actual` is that of `expected`; the message gives
// how many differ and the first of them.
inline ::testing::AssertionResult SamePixels(const QImage &actual, const QImage &expected)
{
    const PixelDifference difference = ComparePixels(actual, expected);
    if (difference.count == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference.count << " pixels differ, first " << difference.first;
}
inline ::testing::AssertionResult SamePixels(const platform::Bitmap &actual, const platform::Bitmap &expected)
{
    return SamePixels(actual.image(), expected.image());
}
inline ::testing::AssertionResult SamePixels(const platform::Bitmap &actual, const QImage &expected)
{
    return SamePixels(actual.image(), expected);
}

} // namespace hanoi::test
