#include "window/StarIcon.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace hanoi {

QImage StarIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QPointF centre(size / 2.0, size * 0.53);
    const double outer = size * 0.48;
    const double inner = outer * 0.45;
    QPointF points[10];
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        points[i] = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
    }

    // Each arm is two facets that meet on its ridge; light comes from the
    // upper left, so facets facing that way are bright and the others dark.
    for (int i = 0; i < 10; ++i) {
        const QPointF &a = points[i];
        const QPointF &b = points[(i + 1) % 10];
        const QPointF mid = (a + b) / 2 - centre;
        const double facing = (-mid.x() - mid.y()) / std::hypot(mid.x(), mid.y());
        const int light = static_cast<int>(150 + 90 * facing);
        QColor colour = QColor::fromHsv(28, 255, std::clamp(light, 90, 255));
        p.setPen(QPen(QColor(120, 50, 0), 0.8));
        p.setBrush(colour);
        p.drawPolygon(QPolygonF({centre, a, b}));
    }
    // A soft highlight on the centre gives the star its bulge.
    QRadialGradient glow(centre - QPointF(size * 0.06, size * 0.06), size * 0.22);
    glow.setColorAt(0, QColor(255, 240, 200, 170));
    glow.setColorAt(1, QColor(255, 240, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, size * 0.22, size * 0.22);
    return image;
}

} // namespace hanoi
