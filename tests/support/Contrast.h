// How readable text in a picture is: the contrast ratio of two colours as
// the web's accessibility guidelines define it (1 for equal colours, 21 for
// black on white; 4.5 is the least for normal text), and the text colour
// and background found in an area of a picture.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>

namespace hanoi::test {

// The least contrast that normal text must have against its background.
inline constexpr double kReadableContrast = 4.5;

inline double RelativeLuminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

inline double ContrastRatio(QRgb a, QRgb b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The background of an area (its most frequent colour) and the ink on it
// (the colour that stands out most from the background).
struct Ink {
    QRgb background = 0;
    QRgb ink = 0;
    double contrast = 1.0;
};

inline Ink InkIn(const QImage &picture, const QRect &area)
{
    const QRect inside = area.intersected(picture.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    Ink found;
    if (counts.empty())
        return found;
    found.background = std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
                           return a.second < b.second;
                       })->first;
    found.ink = found.background;
    for (const auto &[colour, count] : counts) {
        const double contrast = ContrastRatio(colour, found.background);
        if (contrast > found.contrast) {
            found.contrast = contrast;
            found.ink = colour;
        }
    }
    return found;
}

// Whether every pixel of an area is text of one colour on one background:
// the background, the text colour, or a shade between them that smoothing
// the glyphs' edges makes. The first pixel that is none of these is stored
// in `stray`.
inline bool OnlyTextOn(const QImage &picture, const QRect &area, QRgb background, QRgb text, QRgb *stray = nullptr)
{
    const int channels[3][2] = {{qRed(background), qRed(text)},
                                {qGreen(background), qGreen(text)},
                                {qBlue(background), qBlue(text)}};
    int widest = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(channels[c][1] - channels[c][0]) > std::abs(channels[widest][1] - channels[widest][0]))
            widest = c;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int values[3] = {qRed(p), qGreen(p), qBlue(p)};
            // How far from the background towards the text colour, 0 to 1.
            const double t = double(values[widest] - channels[widest][0]) / (channels[widest][1] - channels[widest][0]);
            bool blend = t >= -0.02 && t <= 1.02;
            for (int c = 0; c < 3 && blend; ++c)
                blend = std::abs(values[c] - (channels[c][0] + t * (channels[c][1] - channels[c][0]))) <= 3.0;
            if (!blend) {
                if (stray)
                    *stray = p;
                return false;
            }
        }
    return true;
}

} // namespace hanoi::test
