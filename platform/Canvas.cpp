#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

int PointsToPixels(int points)
{
    return (points * 96 + 36) / 72;
}

Canvas::Canvas(QImage *target)
    : target_(target)
{
    font_.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
}

void Canvas::setFont(const QString &family, int points)
{
    // Setting the font it has already is free: a change detaches the font
    // from the copies the text cache holds, which allocates.
    const int pixels = PointsToPixels(points);
    if (font_.pixelSize() == pixels && font_.family() == family)
        return;
    font_.setFamily(family);
    font_.setPixelSize(pixels);
}

bool Canvas::prepare()
{
    // bits() detaches the image from any copy taken of it, so a snapshot
    // somebody holds is never drawn into.
    if (target_->isNull())
        return false;
    bits_ = reinterpret_cast<Color *>(target_->bits());
    stride_ = static_cast<int>(target_->bytesPerLine() / 4);
    return true;
}

void Canvas::changed(int x1, int y1, int x2, int y2)
{
    if (onChanged && x2 > x1 && y2 > y1)
        onChanged(QRect(x1, y1, x2 - x1, y2 - y1));
}

void Canvas::fillSpan(int y, int xa, int xb, Color c)
{
    xa = std::max(xa, 0);
    xb = std::min(xb, width());
    if (xb > xa)
        std::fill(bits_ + static_cast<std::ptrdiff_t>(y) * stride_ + xa,
                  bits_ + static_cast<std::ptrdiff_t>(y) * stride_ + xb, c);
}

void Canvas::FillAll(Color c)
{
    if (!prepare())
        return;
    std::fill(bits_, bits_ + static_cast<std::ptrdiff_t>(stride_) * height(), c);
    changed(0, 0, width(), height());
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!prepare() || x2 <= x1 || y2 <= y1)
        return;
    const int w = std::max(pen_.width, 1);
    const int ya = std::max(y1, 0);
    const int yb = std::min(y2, height());
    const int innerLeft = x1 + w;
    const int innerRight = x2 - w;
    for (int y = ya; y < yb; ++y) {
        if (y < y1 + w || y >= y2 - w || innerRight <= innerLeft) {
            fillSpan(y, x1, x2, pen_.color);
            continue;
        }
        fillSpan(y, x1, innerLeft, pen_.color);
        if (!brush_.clear)
            fillSpan(y, innerLeft, innerRight, brush_.color);
        fillSpan(y, innerRight, x2, pen_.color);
    }
    changed(std::max(x1, 0), ya, std::min(x2, width()), yb);
}

Span RoundRectSpan(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight, int y)
{
    const double rx = std::min(ellipseWidth, x2 - x1) / 2.0;
    const double ry = std::min(ellipseHeight, y2 - y1) / 2.0;
    const double centre = y + 0.5;
    double dy = 0.0;
    if (centre < y1 + ry)
        dy = (y1 + ry) - centre;
    else if (centre > y2 - ry)
        dy = centre - (y2 - ry);
    int inset = 0;
    if (dy > 0.0 && ry > 0.0) {
        const double t = dy / ry;
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
        // A pixel belongs to the box when its centre lies inside the ellipse.
        inset = std::max(0, static_cast<int>(std::ceil(rx - dx - 0.5)));
    }
    return {x1 + inset, x2 - inset};
}

void Canvas::RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight)
{
    if (!prepare() || x2 <= x1 || y2 <= y1)
        return;
    auto span = [&](int y) {
        return RoundRectSpan(x1, y1, x2, y2, ellipseWidth, ellipseHeight, y);
    };
    const int ya = std::max(y1, 0);
    const int yb = std::min(y2, height());
    for (int y = ya; y < yb; ++y) {
        const Span s = span(y);
        if (y == y1 || y == y2 - 1) {
            fillSpan(y, s.left, s.right, pen_.color);
            continue;
        }
        // The outline is every pixel of the row that has no neighbour above
        // or below it inside the box, plus the row's two end pixels.
        const Span above = span(y - 1);
        const Span below = span(y + 1);
        const int outLeft = std::max({above.left, below.left, s.left + 1});
        const int outRight = std::min({above.right, below.right, s.right - 1});
        if (outRight <= outLeft) {
            fillSpan(y, s.left, s.right, pen_.color);
            continue;
        }
        fillSpan(y, s.left, outLeft, pen_.color);
        if (!brush_.clear)
            fillSpan(y, outLeft, outRight, brush_.color);
        fillSpan(y, outRight, s.right, pen_.color);
    }
    changed(std::max(x1, 0), ya, std::min(x2, width()), yb);
}

namespace {

// Rendered text runs, kept so that repeated letters cost a blend, not a
// trip through the font engine. The board draws only a handful of runs.
struct TextRun {
    QFont font;
    QString text;
    Color color;
    QImage glyphs; // premultiplied ARGB, top-left = character cell corner
};

const TextRun &renderRun(const QFont &font, Color color, const QString &text)
{
    static std::vector<TextRun> cache;
    for (const TextRun &run : cache)
        if (run.color == color && run.text == text && run.font == font)
            return run;

    const QFontMetrics metrics(font);
    const int w = std::max(1, metrics.horizontalAdvance(text) + metrics.height() / 2);
    const int h = std::max(1, metrics.height());
    QImage glyphs(w, h, QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(color));
        painter.drawText(0, metrics.ascent(), text);
    }
    if (cache.size() > 64)
        cache.clear();
    cache.push_back({font, text, color, std::move(glyphs)});
    return cache.back();
}

} // namespace

void Canvas::TextOut(int x, int y, const QString &text)
{
    if (!prepare() || text.isEmpty())
        return;
    const TextRun &run = renderRun(font_, fontColor, text);
    const QImage &g = run.glyphs;
    if (!brush_.clear) {
        const QFontMetrics metrics(font_);
        const int x2 = x + metrics.horizontalAdvance(text);
        const int y2 = y + metrics.height();
        for (int yy = std::max(y, 0); yy < std::min(y2, height()); ++yy)
            fillSpan(yy, x, x2, brush_.color);
    }
    const int ya = std::max(y, 0);
    const int yb = std::min(y + g.height(), height());
    const int xa = std::max(x, 0);
    const int xb = std::min(x + g.width(), width());
    for (int yy = ya; yy < yb; ++yy) {
        const auto *src = reinterpret_cast<const Color *>(g.constScanLine(yy - y));
        Color *dst = row(yy);
        for (int xx = xa; xx < xb; ++xx) {
            const Color s = src[xx - x];
            const unsigned a = s >> 24;
            if (a == 0)
                continue;
            const Color d = dst[xx];
            auto blend = [&](int shift) {
                const unsigned sc = (s >> shift) & 0xFF;
                const unsigned dc = (d >> shift) & 0xFF;
                return (sc + (dc * (255 - a) + 127) / 255) << shift;
            };
            dst[xx] = 0xFF000000u | blend(16) | blend(8) | blend(0);
        }
    }
    changed(xa, ya, xb, yb);
}

void Canvas::Draw(int x, int y, const Bitmap &source)
{
    if (!prepare())
        return;
    const QImage &src = source.image();
    const int xa = std::max(x, 0);
    const int xb = std::min(x + src.width(), width());
    const int ya = std::max(y, 0);
    const int yb = std::min(y + src.height(), height());
    if (xb <= xa || yb <= ya)
        return;
    const std::size_t bytes = static_cast<std::size_t>(xb - xa) * sizeof(Color);
    if (xa == 0 && xb == width() && x == 0 && src.width() == width()
        && src.bytesPerLine() == target_->bytesPerLine()) {
        // Same layout: one block copy of all rows.
        std::memcpy(row(ya), src.constScanLine(ya - y), bytes * static_cast<std::size_t>(yb - ya));
    } else {
        for (int yy = ya; yy < yb; ++yy)
            std::memcpy(row(yy) + xa, reinterpret_cast<const Color *>(src.constScanLine(yy - y)) + (xa - x), bytes);
    }
    changed(xa, ya, xb, yb);
}

void Canvas::StretchDraw(const QRect &destination, const Bitmap &source)
{
    if (!prepare() || destination.width() <= 0 || destination.height() <= 0)
        return;
    const QImage &src = source.image();
    const int dw = destination.width();
    const int dh = destination.height();
    const int xa = std::max(destination.left(), 0);
    const int xb = std::min(destination.left() + dw, width());
    const int ya = std::max(destination.top(), 0);
    const int yb = std::min(destination.top() + dh, height());
    for (int yy = ya; yy < yb; ++yy) {
        const int sy = static_cast<int>(static_cast<std::int64_t>(yy - destination.top()) * src.height() / dh);
        const auto *s = reinterpret_cast<const Color *>(src.constScanLine(sy));
        Color *d = row(yy);
        if (dw == src.width()) {
            std::memcpy(d + xa, s + (xa - destination.left()), static_cast<std::size_t>(xb - xa) * sizeof(Color));
            continue;
        }
        for (int xx = xa; xx < xb; ++xx)
            d[xx] = s[static_cast<std::int64_t>(xx - destination.left()) * src.width() / dw];
    }
    changed(xa, ya, xb, yb);
}

Bitmap::Bitmap(int width, int height)
    : image_(width, height, QImage::Format_RGB32)
    , canvas_(&image_)
{
    image_.fill(0xFFFFFFFFu);
}

} // namespace platform
