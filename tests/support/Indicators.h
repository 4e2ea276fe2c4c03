// The indicator of a radio button or check box in a picture of the window,
// and whether it reads as the layout's light look does: a light inside with
// a darker rim, and a dark mark in the middle when checked and none when
// not. Under a dark desktop theme the style would draw an unchecked radio
// button as a solid dark disc, which reads as chosen.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace hanoi::test {

// Lightness (0 to 255) that a light inside may fall short of the panel's.
inline constexpr int kLightInsideMargin = 16;
// How much darker than the inside the rim, and how dark a mark, must be.
inline constexpr int kRimContrast = 40;
inline constexpr int kDarkMark = 100;

struct Indicator {
    QRect box;      // around the pixels of the indicator strip that are not the panel's
    int inside = 0; // the median lightness inside the box, two pixels in from its edge
    int rim = 0;    // the darkest lightness on the box's middle row, from its left edge to the inside
    int middle = 0; // the darkest lightness in the middle third of the box
    int middleMean = 0;
};

// The indicator at the left end of a control (`control` in picture pixels),
// in a strip as wide as it is at scale 1 times `scale`.
inline Indicator FindIndicator(const QImage &picture, const QRect &control, QRgb panel, double scale = 1.0)
{
    const QRect strip = QRect(control.topLeft(), QSize(static_cast<int>(16 * scale), control.height()))
                            .intersected(picture.rect());
    const auto differs = [panel](QRgb p) {
        return std::abs(qRed(p) - qRed(panel)) > 8 || std::abs(qGreen(p) - qGreen(panel)) > 8
               || std::abs(qBlue(p) - qBlue(panel)) > 8;
    };
    Indicator found;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (differs(picture.pixel(x, y)))
                found.box |= QRect(x, y, 1, 1);
    if (found.box.width() < 6 || found.box.height() < 6)
        return found;
    const auto lightness = [&picture](int x, int y) { return QColor(picture.pixel(x, y)).lightness(); };

    const QRect inside = found.box.adjusted(2, 2, -2, -2);
    std::vector<int> values;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            values.push_back(lightness(x, y));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    found.inside = values[values.size() / 2];

    const int row = found.box.center().y();
    found.rim = 255;
    for (int x = found.box.left(); x < inside.left(); ++x)
        found.rim = std::min(found.rim, lightness(x, row));

    const QRect middle(found.box.left() + found.box.width() / 3, found.box.top() + found.box.height() / 3,
                       std::max(1, found.box.width() / 3), std::max(1, found.box.height() / 3));
    found.middle = 255;
    int sum = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x) {
            found.middle = std::min(found.middle, lightness(x, y));
            sum += lightness(x, y);
        }
    found.middleMean = sum / (middle.width() * middle.height());
    return found;
}

inline void PrintTo(const Indicator &i, std::ostream *os)
{
    *os << "indicator at (" << i.box.x() << ", " << i.box.y() << ") " << i.box.width() << "x" << i.box.height()
        << ": inside " << i.inside << ", rim " << i.rim << ", middle " << i.middle << " (mean " << i.middleMean << ")";
}

// Whether the indicator reads as the light look's, checked or not, on a
// panel of the given colour.
inline testing::AssertionResult LooksLight(const Indicator &indicator, bool checked, QRgb panel)
{
    const auto failure = [&indicator]() {
        testing::AssertionResult result = testing::AssertionFailure();
        result << testing::PrintToString(indicator) << ": ";
        return result;
    };
    const int light = QColor(panel).lightness() - kLightInsideMargin;
    if (indicator.box.width() < 6 || indicator.box.height() < 6)
        return failure() << "no indicator found";
    if (indicator.inside < light)
        return failure() << "the inside is dark";
    if (indicator.rim > indicator.inside - kRimContrast)
        return failure() << "no rim darker than the inside";
    if (checked && indicator.middle > kDarkMark)
        return failure() << "checked, but no dark mark in the middle";
    if (!checked && indicator.middle < light)
        return failure() << "unchecked, but something dark in the middle";
    return testing::AssertionSuccess();
}

} // namespace hanoi::test
