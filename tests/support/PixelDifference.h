// How two pictures differ, pixel by pixel: the one comparison the drawing,
// icon and window tests share.
#pragma once

#include <QImage>

#include <string>

namespace hanoi::test {

struct PixelDifference {
    int count = 0;     // pixels that differ; every pixel when the sizes differ
    std::string first; // the first of them and its two colours, or the sizes
};

// Compares `actual` with `expected`. A pixel differs when one of its colour
// channels (and, with `compareAlpha`, its alpha) differs by more than
// `tolerance`.
PixelDifference ComparePixels(const QImage &actual, const QImage &expected, int tolerance = 0,
                              bool compareAlpha = false);

} // namespace hanoi::test
