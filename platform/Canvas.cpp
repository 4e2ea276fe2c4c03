#include "platform/Canvas.h"

#include <QByteArray>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

int PointsToPixels(int points)
{
    return (points * 96 + 36) / 72;
}

namespace {

// A big-endian number of an sfnt table, or nothing where the table is too
// short.
std::optional<int> TableNumber(const QByteArray &table, qsizetype offset, bool isSigned)
{
    if (table.size() < offset + 2)
        return std::nullopt;
    const auto high = static_cast<unsigned char>(table[offset]);
    const auto low = static_cast<unsigned char>(table[offset + 1]);
    const int value = (high << 8) | low;
    return isSigned && value >= 0x8000 ? value - 0x10000 : value;
}

// Design units at a pixel size, scaled to 1/64 pixel (rounded to the
// nearest) and then to the nearest pixel.
int ScaledRows(int units, int pixelSize, int unitsPerEm)
{
    const std::int64_t sixtyFourths =
        (static_cast<std::int64_t>(units) * pixelSize * 64 + unitsPerEm / 2) / unitsPerEm;
    return static_cast<int>((sixtyFourths + 32) / 64);
}

} // namespace

TextRows FontTextRows(const QFont &font)
{
    const QFontMetrics metrics(font);
    const TextRows engine{metrics.ascent(), metrics.ascent() + metrics.descent()};
    const int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || pixelSize <= 0)
        return engine;
    // head: unitsPerEm at byte 18; hhea: ascender at 4, descender at 6.
    const std::optional<int> unitsPerEm = TableNumber(raw.fontTable("head"), 18, false);
    const QByteArray hhea = raw.fontTable("hhea");
    const std::optional<int> ascender = TableNumber(hhea, 4, true);
    const std::optional<int> descender = TableNumber(hhea, 6, true);
    if (!unitsPerEm || *unitsPerEm <= 0 || !ascender || !descender || *ascender <= 0 || *descender > 0)
        return engine;
    const int ascent = ScaledRows(*ascender, pixelSize, *unitsPerEm);
    return {ascent, ascent + ScaledRows(-*descender, pixelSize, *unitsPerEm)};
}

// ---- PixelGrid ---------------------------------------------------------------

PixelGrid::PixelGrid(double scale, QPoint origin)
    : scale_(scale > 0.0 ? scale : 1.0)
    , wholeScale_(scale_ == std::floor(scale_) ? static_cast<int>(scale_) : 0)
    , origin_(origin)
{
}

int PixelGrid::logical(int device, int originEdge, int origin) const
{
    // The column u of the larger picture with edge(u) <= device + edge(origin) < edge(u + 1).
    const int target = device + originEdge;
    int u = static_cast<int>(std::floor((target + 0.5) / scale_));
    while (edge(u) > target)
        --u;
    while (edge(u + 1) <= target)
        ++u;
    return u - origin;
}

int PixelGrid::logicalX(int deviceX) const
{
    return logical(deviceX, edge(origin_.x()), origin_.x());
}

int PixelGrid::logicalY(int deviceY) const
{
    return logical(deviceY, edge(origin_.y()), origin_.y());
}

QRect PixelGrid::toDevice(const QRect &logical) const
{
    if (logical.isEmpty())
        return {};
    return QRect(QPoint(x(logical.left()), y(logical.top())),
                 QPoint(x(logical.right() + 1) - 1, y(logical.bottom() + 1) - 1));
}

QRect PixelGrid::toLogical(const QRect &device) const
{
    if (device.isEmpty())
        return {};
    return QRect(QPoint(logicalX(device.left()), logicalY(device.top())),
                 QPoint(logicalX(device.right()), logicalY(device.bottom())));
}

int PixelGrid::outlineReach(int logicalWidth) const
{
    // Each logical pixel has at least floor(scale) device pixels, and k of
    // them at least floor(k * scale).
    const int width = lineWidth(logicalWidth);
    int reach = 1;
    while (static_cast<int>(std::floor(reach * scale_)) < width)
        ++reach;
    return reach;
}

// ---- Canvas ------------------------------------------------------------------

Canvas::Canvas(QImage *target, QSize logicalSize, PixelGrid grid)
    : target_(target)
    , logicalSize_(logicalSize)
    , grid_(grid)
    , clip_(target->rect())
{
    font_.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    deviceFont_ = font_;
}

void Canvas::setDeviceFont(const QFont &font)
{
    deviceFont_ = font;
    if (font_.pixelSize() > 0)
        deviceFont_.setPixelSize(grid_.fontPixels(font_.pixelSize()));
    deviceRows_ = FontTextRows(deviceFont_);
    textRuns_.clear();
}

void Canvas::setGrid(const PixelGrid &grid)
{
    grid_ = grid;
    clip_ = target_->rect();
    setDeviceFont(font_);
}

void Canvas::setFont(const QString &family, int points)
{
    // Setting the font it has already is free, and keeps the texts
    // rendered in it.
    const int pixels = PointsToPixels(points);
    if (font_.pixelSize() == pixels && font_.family() == family)
        return;
    font_.setFamily(family);
    font_.setPixelSize(pixels);
    setDeviceFont(font_);
}

void Canvas::setClip(const QRect &logical)
{
    clip_ = grid_.toDevice(logical).intersected(target_->rect());
}

void Canvas::clearClip()
{
    clip_ = target_->rect();
}

bool Canvas::prepare()
{
    // bits() detaches the image from any copy taken of it, so a snapshot
    // somebody holds is never drawn into.
    if (target_->isNull() || clip_.isEmpty())
        return false;
    bits_ = reinterpret_cast<Color *>(target_->bits());
    stride_ = static_cast<int>(target_->bytesPerLine() / 4);
    return true;
}

void Canvas::changed(const QRect &device)
{
    if (device.isEmpty())
        return;
    // Drawing runs on the user-interface thread only.
    static std::uint64_t changesOfAllCanvases = 0;
    lastChange_ = ++changesOfAllCanvases;
    if (onChanged)
        onChanged(grid_.toLogical(device));
}

void Canvas::FillAll(Color c)
{
    if (!prepare())
        return;
    if (clip_ == target_->rect())
        std::fill(bits_, bits_ + static_cast<std::ptrdiff_t>(stride_) * target_->height(), c);
    else
        fillRows(clip_.top(), clip_.bottom() + 1, clip_.left(), clip_.right() + 1, c);
    changed(clip_);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    const int left = grid_.x(x1);
    const int right = grid_.x(x2);
    const int top = grid_.y(y1);
    const int bottom = grid_.y(y2);
    // The part within the clip, found before anything else: a frame drawn
    // in small clips skips most shapes here.
    const int xa = std::max(left, clip_.left());
    const int xb = std::min(right, clip_.right() + 1);
    const int ya = std::max(top, clip_.top());
    const int yb = std::min(bottom, clip_.bottom() + 1);
    if (xb <= xa || yb <= ya || !prepare())
        return;
    const int w = grid_.lineWidth(std::max(pen_.width, 1));
    // Rows of the outline's top and bottom, and between them the rows of
    // outline, inside and outline, each group filled column span by span.
    const int middleTop = std::clamp(top + w, ya, yb);
    const int middleBottom = std::clamp(bottom - w, middleTop, yb);
    if (right - w <= left + w) {
        fillRows(ya, yb, xa, xb, pen_.color);
    } else {
        const int innerLeft = std::clamp(left + w, xa, xb);
        const int innerRight = std::clamp(right - w, innerLeft, xb);
        fillRows(ya, middleTop, xa, xb, pen_.color);
        fillRows(middleTop, middleBottom, xa, innerLeft, pen_.color);
        if (!brush_.clear)
            fillRows(middleTop, middleBottom, innerLeft, innerRight, brush_.color);
        fillRows(middleTop, middleBottom, innerRight, xb, pen_.color);
        fillRows(middleBottom, yb, xa, xb, pen_.color);
    }
    changed(QRect(QPoint(xa, ya), QPoint(xb - 1, yb - 1)));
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
    if (x2 <= x1 || y2 <= y1)
        return;
    const QRect box = QRect(QPoint(grid_.x(x1), grid_.y(y1)), QPoint(grid_.x(x2) - 1, grid_.y(y2) - 1));
    if (!box.intersects(clip_) || !prepare())
        return;
    // The shape's rows are those of the logical shape, each logical pixel
    // on its device pixels; the outline is every device pixel of the shape
    // that has a pixel outside the shape within the outline's width
    // straight above, below, left or right of it.
    const int w = grid_.lineWidth(std::max(pen_.width, 1));
    const int top = grid_.y(y1);
    const int bottom = grid_.y(y2);
    auto span = [&](int deviceY) {
        const Span s = RoundRectSpan(x1, y1, x2, y2, ellipseWidth, ellipseHeight, grid_.logicalY(deviceY));
        return Span{grid_.x(s.left), grid_.x(s.right)};
    };
    const int ya = std::max(top, clip_.top());
    const int yb = std::min(bottom, clip_.bottom() + 1);
    for (int y = ya; y < yb; ++y) {
        const Span s = span(y);
        if (y - w < top || y + w >= bottom) {
            fillSpan(y, s.left, s.right, pen_.color);
            continue;
        }
        // The shape is convex: the rows between two rows hold both rows'
        // common part.
        const Span above = span(y - w);
        const Span below = span(y + w);
        const int outLeft = std::max({above.left, below.left, s.left + w});
        const int outRight = std::min({above.right, below.right, s.right - w});
        if (outRight <= outLeft) {
            fillSpan(y, s.left, s.right, pen_.color);
            continue;
        }
        fillSpan(y, s.left, outLeft, pen_.color);
        if (!brush_.clear)
            fillSpan(y, outLeft, outRight, brush_.color);
        fillSpan(y, outRight, s.right, pen_.color);
    }
    changed(box.intersected(clip_));
}

const Canvas::TextRun &Canvas::textRun(const QString &text)
{
    for (const TextRun &run : textRuns_)
        if (run.color == fontColor && run.text == text)
            return run;

    const QFontMetrics metrics(deviceFont_);
    const int w = std::max(1, metrics.horizontalAdvance(text) + deviceRows_.height / 2);
    const int h = std::max(1, deviceRows_.height);
    QImage glyphs(w, h, QImage::Format_ARGB32_Premultiplied);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        painter.setFont(deviceFont_);
        painter.setPen(QColor::fromRgb(fontColor));
        painter.drawText(0, deviceRows_.ascent, text);
    }
    // The board draws only a handful of texts.
    if (textRuns_.size() > 64)
        textRuns_.clear();
    textRuns_.push_back(
        {text, fontColor, std::move(glyphs), QSize(metrics.horizontalAdvance(text), deviceRows_.height)});
    return textRuns_.back();
}

void Canvas::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const TextRun &run = textRun(text);
    const QImage &g = run.glyphs;
    const int left = grid_.x(x);
    const int top = grid_.y(y);
    const QRect cell = brush_.clear ? QRect() : QRect(QPoint(left, top), run.cell);
    const QRect touched = QRect(left, top, g.width(), g.height()).united(cell);
    if (!touched.intersects(clip_) || !prepare())
        return;
    if (!cell.isNull()) {
        for (int yy = std::max(cell.top(), clip_.top()); yy <= std::min(cell.bottom(), clip_.bottom()); ++yy)
            fillSpan(yy, cell.left(), cell.right() + 1, brush_.color);
    }
    const QRect area = QRect(left, top, g.width(), g.height()).intersected(clip_);
    for (int yy = area.top(); yy <= area.bottom(); ++yy) {
        const auto *src = reinterpret_cast<const Color *>(g.constScanLine(yy - top));
        Color *dst = row(yy);
        for (int xx = area.left(); xx <= area.right(); ++xx) {
            const Color s = src[xx - left];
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
    changed(touched.intersected(clip_));
}

void Canvas::Draw(int x, int y, const Bitmap &source)
{
    const QImage &src = source.image();
    const QPoint at(grid_.x(x), grid_.y(y));
    const QRect area = QRect(at, src.size()).intersected(clip_);
    if (area.isEmpty() || !prepare())
        return;
    const std::size_t bytes = static_cast<std::size_t>(area.width()) * sizeof(Color);
    if (area.width() == target_->width() && at.x() == 0 && src.bytesPerLine() == target_->bytesPerLine()) {
        // Same layout: one block copy of all rows.
        std::memcpy(row(area.top()), src.constScanLine(area.top() - at.y()),
                    bytes * static_cast<std::size_t>(area.height()));
    } else {
        for (int yy = area.top(); yy <= area.bottom(); ++yy)
            std::memcpy(row(yy) + area.left(),
                        reinterpret_cast<const Color *>(src.constScanLine(yy - at.y())) + (area.left() - at.x()), bytes);
    }
    changed(area);
}

void Canvas::DrawPart(const QRect &part, const Bitmap &source)
{
    const QImage &src = source.image();
    const QRect area = grid_.toDevice(part).intersected(clip_).intersected(src.rect());
    if (area.isEmpty() || !prepare())
        return;
    const auto *from = reinterpret_cast<const Color *>(src.constBits());
    const auto sourceStride = static_cast<std::ptrdiff_t>(src.bytesPerLine() / 4);
    const int width = area.width();
    for (int yy = area.top(); yy <= area.bottom(); ++yy) {
        const Color *s = from + yy * sourceStride + area.left();
        Color *d = row(yy) + area.left();
        if (width > kShortSpan)
            std::memcpy(d, s, static_cast<std::size_t>(width) * sizeof(Color));
        else
            std::copy(s, s + width, d);
    }
    changed(area);
}

void Canvas::StretchDraw(const QRect &destination, const Bitmap &source)
{
    if (destination.width() <= 0 || destination.height() <= 0)
        return;
    const QImage &src = source.image();
    const QRect device = grid_.toDevice(destination);
    const int dw = device.width();
    const int dh = device.height();
    const QRect area = device.intersected(clip_);
    if (area.isEmpty() || src.isNull() || !prepare())
        return;
    for (int yy = area.top(); yy <= area.bottom(); ++yy) {
        const int sy = static_cast<int>(static_cast<std::int64_t>(yy - device.top()) * src.height() / dh);
        const auto *s = reinterpret_cast<const Color *>(src.constScanLine(sy));
        Color *d = row(yy);
        if (dw == src.width()) {
            std::memcpy(d + area.left(), s + (area.left() - device.left()),
                        static_cast<std::size_t>(area.width()) * sizeof(Color));
            continue;
        }
        for (int xx = area.left(); xx <= area.right(); ++xx)
            d[xx] = s[static_cast<std::int64_t>(xx - device.left()) * src.width() / dw];
    }
    changed(area);
}

Bitmap::Bitmap(int width, int height, PixelGrid grid)
    : image_(grid.deviceSize(QSize(width, height)), QImage::Format_RGB32)
    , canvas_(&image_, QSize(width, height), grid)
{
    image_.fill(0xFFFFFFFFu);
}

} // namespace platform
