// A canvas over a 32-bit pixel buffer with the drawing rules the board relies
// on: rectangles cover x1 <= x < x2 and y1 <= y < y2, the outline is the
// outermost ring of those pixels in the pen colour, the inside is filled with
// the brush, and everything is clipped at the image edges. Pen, brush and
// font settings persist between calls.
//
// Coordinates are logical pixels, those of the window's layout. The buffer
// holds the screen's device pixels, `PixelGrid::scale()` of them to a
// logical pixel, and every shape is drawn at that resolution (see
// PixelGrid): at scale 1 a logical pixel is a device pixel.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

using Color = std::uint32_t; // 0xAARRGGBB as stored in the buffer, alpha always 0xFF

constexpr Color Rgb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8)
        | static_cast<Color>(b & 0xFF);
}

inline constexpr Color clBlack = Rgb(0, 0, 0);
inline constexpr Color clWhite = Rgb(255, 255, 255);

// Fonts are given in points at 96 pixels per inch of the layout: 16 points
// make a 21-pixel character height in logical pixels.
int PointsToPixels(int points);

// Where the logical pixels of an image lie among its device pixels at a
// screen scale. One rounding rule places every edge: logical column x
// begins at device column Edge(x) = floor(x * scale + 1/2) and ends where
// x + 1 begins, so shapes that share an edge in logical pixels share it in
// device pixels, and at a whole-number scale N every logical pixel is an
// N x N block. An outline of w logical pixels is w * scale device pixels,
// rounded, at least 1: the same width wherever the shape lies.
//
// An image may stand for a part of a larger picture that starts at `origin`
// (logical pixels of the larger picture): its device pixels are then those
// of the larger picture, so that copied back to `origin` it matches the
// larger picture's own drawing to the device pixel at any scale.
class PixelGrid {
public:
    PixelGrid() = default;
    explicit PixelGrid(double scale, QPoint origin = {});

    double scale() const { return scale_; }
    QPoint origin() const { return origin_; }
    bool operator==(const PixelGrid &other) const = default;

    // The device column (row) at which logical column x (row y) begins.
    int x(int logicalX) const { return edge(logicalX + origin_.x()) - edge(origin_.x()); }
    int y(int logicalY) const { return edge(logicalY + origin_.y()) - edge(origin_.y()); }
    // The logical column (row) that device column (row) `device` belongs to.
    int logicalX(int deviceX) const;
    int logicalY(int deviceY) const;

    // The device pixels of a logical rectangle, and the smallest logical
    // rectangle whose device pixels include a device rectangle.
    QRect toDevice(const QRect &logical) const;
    QRect toLogical(const QRect &device) const;
    QSize deviceSize(QSize logical) const { return {x(logical.width()), y(logical.height())}; }

    // Device pixels of a line or outline `logicalWidth` logical pixels wide,
    // and of a font `logicalPixels` high.
    int lineWidth(int logicalWidth) const { return std::max(1, edge(logicalWidth) - edge(0)); }
    int fontPixels(int logicalPixels) const { return std::max(1, edge(logicalPixels) - edge(0)); }
    // How many logical pixels in from a shape's edge such an outline may
    // reach: its device pixels can lie in the next logical pixel too.
    int outlineReach(int logicalWidth) const;

private:
    // floor(v * scale + 1/2), without a call into the maths library: this
    // runs for every edge of every shape.
    int edge(int v) const
    {
        if (wholeScale_ > 0)
            return v * wholeScale_;
        const double t = v * scale_ + 0.5;
        const int i = static_cast<int>(t);
        return i > t ? i - 1 : i;
    }
    int logical(int device, int originEdge, int origin) const;

    double scale_ = 1.0;
    int wholeScale_ = 1; // the scale when it is a whole number, else 0
    QPoint origin_;
};

// The rows of a character cell in a font: the baseline's row below the
// cell's top (the ascent) and the cell's height (ascent and descent), in
// the font's pixels. They come from the font file's own design metrics
// (its hhea table's ascender and descender over the head table's units per
// em, at the font's pixel size), each rounded as FreeType scales such
// metrics, to 1/64 pixel, then to the nearest pixel. The font engine's own
// ascent is that value rounded to 1/64 by rules that differ between Qt
// releases (DejaVu Sans at 21 pixels: 19.500 with Qt 6.4, 19.484 with Qt
// 6.11), which put the baseline a pixel apart; these rows are the same for
// one font file on every release, and those of Qt 6.4. A font without
// those tables gets the engine's rounded ascent and descent.
struct TextRows {
    int ascent = 0;
    int height = 0;
    bool operator==(const TextRows &other) const = default;
};
TextRows FontTextRows(const QFont &font);

class Bitmap;

class Canvas {
public:
    struct Pen {
        Color color = clBlack;
        int width = 1;
    };
    struct Brush {
        Color color = clWhite;
        bool clear = false;
    };

    // `target` holds grid.deviceSize(logicalSize) pixels.
    Canvas(QImage *target, QSize logicalSize, PixelGrid grid = {});
    // The target has been made again for another grid: drawing now goes
    // there, with no clip.
    void setGrid(const PixelGrid &grid);

    Pen &pen() { return pen_; }
    const Brush &brush() const { return brush_; }
    // Setting a colour makes a clear brush solid again.
    void setBrushColor(Color c)
    {
        brush_.color = c;
        brush_.clear = false;
    }
    void setBrushClear() { brush_.clear = true; }

    // The font in logical pixels; text is drawn with it scaled to the grid,
    // a font of its own at the device resolution, not enlarged pixels.
    void setFont(const QString &family, int points);
    const QFont &font() const { return font_; }
    Color fontColor = clBlack;

    // While a clip is set, drawing changes only the device pixels of that
    // logical rectangle; every pixel inside it becomes exactly what it
    // would be without the clip.
    void setClip(const QRect &logical);
    void clearClip();

    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    // Text whose character cell has its top-left corner at (x, y): the
    // baseline lies the font's ascent below, the cell is the text's advance
    // wide and the font's ascent and descent high (see TextRows).
    void TextOut(int x, int y, const QString &text);
    // The whole source with its top-left corner at (x, y). Its pixels match
    // this canvas's own drawing to the device pixel when the source's grid
    // has its origin at (x, y) (or at any place at a whole-number scale).
    void Draw(int x, int y, const Bitmap &source);
    // The part `area` of a source of the same size and grid, to the same
    // place: the device pixels of the area, copied one for one.
    void DrawPart(const QRect &area, const Bitmap &source);
    // The source stretched over the destination's device pixels, each
    // taking the nearest source pixel; one for one where the sizes agree.
    void StretchDraw(const QRect &destination, const Bitmap &source);
    // Fills the whole image (the clip while one is set) with one colour as
    // one block operation.
    void FillAll(Color c);

    // Logical size, and the grid it lies on.
    int width() const { return logicalSize_.width(); }
    int height() const { return logicalSize_.height(); }
    const PixelGrid &grid() const { return grid_; }

    // Called with every rectangle the canvas has changed, in logical pixels
    // (used by the paint box to bring those pixels to the screen).
    std::function<void(const QRect &)> onChanged;

    // Where the canvas's last change stands in the sequence of changes of
    // all canvases (0 before its first): the same value later means that
    // nothing was drawn on it since.
    std::uint64_t lastChange() const { return lastChange_; }

private:
    bool prepare();
    Color *row(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    // Device pixels xa <= x < xb of device row y, within the clip.
    void fillSpan(int y, int xa, int xb, Color c)
    {
        xa = std::max(xa, clip_.left());
        xb = std::min(xb, clip_.right() + 1);
        if (xb > xa)
            Fill(row(y) + xa, row(y) + xb, c);
    }
    // A frame drawn in thin clips fills and copies many spans of a few
    // pixels; up to this many a plain loop beats the set-up of a vectorised
    // fill or copy.
    static constexpr int kShortSpan = 16;
    static void Fill(Color *from, Color *to, Color c)
    {
        if (to - from > kShortSpan) {
            std::fill(from, to, c);
            return;
        }
        while (from < to)
            *from++ = c;
    }
    // Device pixels xa <= x < xb of rows ya <= y < yb, already clipped.
    void fillRows(int ya, int yb, int xa, int xb, Color c)
    {
        if (xb <= xa)
            return;
        for (Color *r = row(ya) + xa, *end = row(yb) + xa; r < end; r += stride_)
            Fill(r, r + (xb - xa), c);
    }
    void changed(const QRect &device);

    QImage *target_;
    QSize logicalSize_;
    PixelGrid grid_;
    QRect clip_; // device pixels that drawing may change
    int stride_ = 0; // in pixels
    Color *bits_ = nullptr;
    Pen pen_;
    Brush brush_;
    // A text rendered in the device font, kept so that repeated letters
    // cost a blend, not a trip through the font engine.
    struct TextRun {
        QString text;
        Color color;
        QImage glyphs; // premultiplied ARGB, top-left = character cell corner
        QSize cell;    // the character cell, in device pixels
    };
    const TextRun &textRun(const QString &text);
    void setDeviceFont(const QFont &font);

    QFont font_;
    QFont deviceFont_;
    TextRows deviceRows_; // of deviceFont_
    std::vector<TextRun> textRuns_; // in deviceFont_
    std::uint64_t lastChange_ = 0;
};

// An off-screen image with its own canvas; white all over when made. Its
// size is given in logical pixels; the image holds the grid's device pixels.
class Bitmap {
public:
    Bitmap(int width, int height, PixelGrid grid = {});
    Bitmap(const Bitmap &) = delete;
    Bitmap &operator=(const Bitmap &) = delete;

    Canvas &canvas() { return canvas_; }
    const QImage &image() const { return image_; }
    int width() const { return canvas_.width(); }
    int height() const { return canvas_.height(); }
    const PixelGrid &grid() const { return canvas_.grid(); }

private:
    QImage image_;
    Canvas canvas_;
};

// The horizontal extent [left, right) of row y of a rounded rectangle whose
// corners follow quarter ellipses of the given size.
struct Span {
    int left;
    int right;
};
Span RoundRectSpan(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight, int y);

} // namespace platform
