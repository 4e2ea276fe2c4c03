// A canvas over a 32-bit pixel buffer with the drawing rules the board relies
// on: rectangles cover x1 <= x < x2 and y1 <= y < y2, the outline is the
// outermost ring of those pixels in the pen colour, the inside is filled with
// the brush, and everything is clipped at the image edges. Pen, brush and
// font settings persist between calls.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {

using Color = std::uint32_t; // 0xAARRGGBB as stored in the buffer, alpha always 0xFF

constexpr Color Rgb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8)
        | static_cast<Color>(b & 0xFF);
}

inline constexpr Color clBlack = Rgb(0, 0, 0);
inline constexpr Color clWhite = Rgb(255, 255, 255);

// Fonts are given in points at 96 pixels per inch, as the layout is never
// scaled: 16 points make a 21-pixel character height.
int PointsToPixels(int points);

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

    explicit Canvas(QImage *target);

    Pen &pen() { return pen_; }
    const Brush &brush() const { return brush_; }
    // Setting a colour makes a clear brush solid again.
    void setBrushColor(Color c)
    {
        brush_.color = c;
        brush_.clear = false;
    }
    void setBrushClear() { brush_.clear = true; }

    void setFont(const QString &family, int points);
    const QFont &font() const { return font_; }
    Color fontColor = clBlack;

    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int ellipseWidth, int ellipseHeight);
    void TextOut(int x, int y, const QString &text);
    void Draw(int x, int y, const Bitmap &source);
    void StretchDraw(const QRect &destination, const Bitmap &source);
    // Fills the whole image with one colour as one block operation.
    void FillAll(Color c);

    int width() const { return target_->width(); }
    int height() const { return target_->height(); }
    Color pixel(int x, int y) const { return reinterpret_cast<const Color *>(target_->constScanLine(y))[x]; }

    // Called with every rectangle the canvas has changed (used by the paint
    // box to bring those pixels to the screen).
    std::function<void(const QRect &)> onChanged;

private:
    bool prepare();
    Color *row(int y) { return bits_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    void fillSpan(int y, int xa, int xb, Color c);
    void changed(int x1, int y1, int x2, int y2);

    QImage *target_;
    int stride_ = 0; // in pixels
    Color *bits_ = nullptr;
    Pen pen_;
    Brush brush_;
    QFont font_;
};

// An off-screen image with its own canvas; white all over when made.
class Bitmap {
public:
    Bitmap(int width, int height);
    Bitmap(const Bitmap &) = delete;
    Bitmap &operator=(const Bitmap &) = delete;

    Canvas &canvas() { return canvas_; }
    const QImage &image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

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
