/*
 * Draws a shaded five-pointed star, as a raster image or as SVG text. Both start from one
 * description that holds the shapes and colours for the asked size, so a change made there reaches
 * both. Each then paints in the same order: the ten outlined facets first, the highlight over
 * them.
 */
#include "window/StarIcon.h"

#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hanoi {

StarPicture DescribeStar(int size)
{
    StarPicture star{};
    star.size = size;
    star.outline = QColor(120, 50, 0);
    star.outlineWidth = 0.8;

    // The centre lies a little below the middle because one tip points straight up: that tip
    // reaches 0.53 - 0.48 = 0.05 of the size, the two lowest about 0.92.
    const QPointF centre(size / 2.0, size * 0.53);
    const double outer = size * 0.48;
    const double inner = outer * 0.45;
    QPointF points[10];
    for (int i = 0; i < 10; ++i) {
        // y grows downwards, so starting at -90 degrees puts point 0 at the top; steps of 36
        // degrees then alternate outer tips (even i) and inner corners (odd i).
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        points[i] = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
    }

    // Each arm is two facets that meet on its ridge; light comes from the
    // upper left, so facets facing that way are bright and the others dark.
    for (int i = 0; i < 10; ++i) {
        const QPointF &a = points[i];
        // The modulo joins the last facet, i = 9, back to point 0.
        const QPointF &b = points[(i + 1) % 10];
        const QPointF mid = (a + b) / 2 - centre;
        // Runs from about -1.41 (lower right) to 1.41 (upper left), so the light needs its clamp.
        // Facet 0, right of the top ridge, gets about 0.79 and light 221; facet 9, left of it,
        // about 1.17 and light 255.
        const double facing = (-mid.x() - mid.y()) / std::hypot(mid.x(), mid.y());
        const int light = static_cast<int>(150 + 90 * facing);
        star.facets[i] = {{centre, a, b}, QColor::fromHsv(28, 255, std::clamp(light, 90, 255))};
    }

    // A soft highlight on the centre gives the star its bulge.
    star.highlight = {centre, centre - QPointF(size * 0.06, size * 0.06), size * 0.22,
                      QColor(255, 240, 200, 170), QColor(255, 240, 200, 0)};
    return star;
}

QImage StarIconImage(int size)
{
    const StarPicture star = DescribeStar(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised; without the fill they would show around the star.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    for (const StarFacet &facet : star.facets) {
        p.setPen(QPen(star.outline, star.outlineWidth));
        p.setBrush(facet.fill);
        p.drawPolygon(QPolygonF({facet.corners[0], facet.corners[1], facet.corners[2]}));
    }
    const StarHighlight &h = star.highlight;
    QRadialGradient glow(h.gradientCentre, h.radius);
    glow.setColorAt(0, h.inner);
    glow.setColorAt(1, h.outer);
    // With the facets' pen still set, the disc would get an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(h.discCentre, h.radius, h.radius);
    return image;
}

namespace {

QString Number(double value)
{
    // QString::number ignores the locale, so the decimal mark stays a point and cannot clash with
    // the comma in Point.
    return QString::number(value, 'g', 6);
}

QString Point(QPointF point)
{
    return Number(point.x()) + u',' + Number(point.y());
}

// An SVG paint: the colour attribute and, where the colour is not opaque,
// the matching opacity attribute.
QString Paint(QStringView colourAttribute, QStringView opacityAttribute, const QColor &colour)
{
    QString text = QStringLiteral("%1=\"%2\"").arg(colourAttribute, colour.name(QColor::HexRgb));
    // HexRgb drops the alpha: the highlight's inner colour, alpha 170, needs the opacity 0.666667
    // beside it.
    if (colour.alpha() != 255)
        text += QStringLiteral(" %1=\"%2\"").arg(opacityAttribute, Number(colour.alphaF()));
    return text;
}

} // namespace

QString StarIconSvg(int size)
{
    const StarPicture star = DescribeStar(size);
    const StarHighlight &h = star.highlight;
    const QString side = QString::number(size);

    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
        " width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n").arg(side);

    svg += QStringLiteral(
        "  <defs>\n"
        "    <radialGradient id=\"highlight\" gradientUnits=\"userSpaceOnUse\""
        " cx=\"%1\" cy=\"%2\" r=\"%3\">\n"
        "      <stop offset=\"0\" %4/>\n"
        "      <stop offset=\"1\" %5/>\n"
        "    </radialGradient>\n"
        "  </defs>\n")
               .arg(Number(h.gradientCentre.x()), Number(h.gradientCentre.y()), Number(h.radius),
                    Paint(u"stop-color", u"stop-opacity", h.inner),
                    Paint(u"stop-color", u"stop-opacity", h.outer));
    // The outline is drawn the way the image draws it: bevelled corners.
    svg += QStringLiteral("  <g %1 stroke-width=\"%2\" stroke-linejoin=\"bevel\">\n")
               .arg(Paint(u"stroke", u"stroke-opacity", star.outline), Number(star.outlineWidth));
    for (const StarFacet &facet : star.facets) {
        svg += QStringLiteral("    <polygon points=\"%1 %2 %3\" %4/>\n")
                   .arg(Point(facet.corners[0]), Point(facet.corners[1]), Point(facet.corners[2]),
                        Paint(u"fill", u"fill-opacity", facet.fill));
    }
    // The group closes before the circle, which would otherwise inherit its stroke.
    svg += QStringLiteral("  </g>\n");

    svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"url(#highlight)\"/>\n")
               .arg(Number(h.discCentre.x()), Number(h.discCentre.y()), Number(h.radius));
    svg += QStringLiteral("</svg>\n");
    return svg;
}

} // namespace hanoi
