// The program's icon: an orange three-dimensional star, drawn in code.
// One description of the star (its facets, their colours, the outline and
// the highlight) gives both the image the program shows as its window icon
// and the SVG text of the icon installed into the desktop's icon theme.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <array>

namespace hanoi {

// One triangle of the star: the centre and two neighbouring corners of its
// outline, filled with one shade of orange.
struct StarFacet {
    std::array<QPointF, 3> corners;
    QColor fill;
};

// A disc filled with a radial gradient whose centre lies off the disc's
// centre, fading from `inner` to `outer` at `radius` from the gradient centre.
struct StarHighlight {
    QPointF discCentre;
    QPointF gradientCentre;
    double radius;
    QColor inner;
    QColor outer;
};

// The star on a square of `size` pixels, in that square's coordinates:
// the facets are drawn in order, each outlined, then the highlight on top.
struct StarPicture {
    int size;
    std::array<StarFacet, 10> facets;
    QColor outline;
    double outlineWidth;
    StarHighlight highlight;
};

StarPicture DescribeStar(int size);

// The star painted, anti-aliased, on a transparent square image.
QImage StarIconImage(int size = 64);

// The star as an SVG document of `size` × `size` user units.
QString StarIconSvg(int size = 64);

} // namespace hanoi
