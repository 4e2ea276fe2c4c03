// A paint box: a widget that shows a surface image of its own size. Drawing
// goes into the surface through its canvas; changed pixels reach the screen
// at the next event processing, or at once through showNow(). When the
// window system asks for a repaint, paintRequested is emitted first, inside
// the paint, so that the owner can draw the whole picture again: connect it
// directly, never queued.
//
// The surface holds the screen's device pixels: at a screen scale of 1.5 a
// paint box of 815 x 684 has a surface of 1223 x 1026, drawn by the
// canvas's pixel grid and shown one for one, never stretched by Qt.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <array>

namespace platform {

class PaintBox : public QWidget {
    Q_OBJECT
public:
    // The paint box has a fixed size; its surface is made white at once, at
    // the scale of the screen the widget will show on.
    PaintBox(QWidget *parent, QSize size);

    Canvas &canvas() { return canvas_; }
    const Canvas &canvas() const { return canvas_; }
    const QImage &surface() const { return surface_; }
    // The pixel grid of the surface; images copied onto it are made on it.
    const PixelGrid &grid() const { return canvas_.grid(); }

    // Brings every pixel drawn since the last paint to the screen now.
    void showNow();

    // While the picture is held, the surface holds a picture that is being
    // shown a step at a time (a flight's frames) and must not be drawn
    // over: a repaint the window system asks for shows the surface as it
    // is, and a change of the screen's scale waits until the hold ends.
    void holdPicture(bool held);

signals:
    // The window system asks for the whole picture: draw it now, into the
    // surface, before the paint under way shows the surface.
    void paintRequested();
    // A press (each press of a double click too) at logical pixel (x, y) of
    // the picture.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // The window now shows on a screen of another scale: the surface has
    // been made again, white, and paintRequested follows at once. Images
    // made for the old grid must be made again.
    void scaleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void surfaceChanged(const QRect &rect);
    void requestUpdate();
    // The logical rectangle that Qt is asked to repaint for changed pixels.
    QRect screenArea(const QRect &changed) const;
    // Makes the surface again if the screen's scale differs from the grid's.
    bool followScreenScale();

    QImage surface_;
    Canvas canvas_;
    // Drawn but not yet handed to Qt: a few bounding boxes, a changed
    // rectangle joining the one it touches or the one it grows least,
    // because the solver's quick path draws a million small rectangles a
    // second. Apart, a move's two places (the old one wiped, the new one
    // drawn) reach the window as two short areas, not one tall box: the
    // backing store copies what changed from one buffer to the next, and a
    // tall copy wakes Qt's threads (docs/platform-facts.md, Qt 6.8's
    // Wayland backing store).
    void addPending(const QRect &rect);
    QRegion takePending();
    static constexpr int kPendingBoxes = 4;
    std::array<QRect, kPendingBoxes> pending_{};
    int pendingCount_ = 0;
    bool updateQueued_ = false;
    // Handed to Qt but not yet painted, as the areas asked for and as one
    // bounding box: a paint request inside the box is one of ours.
    QRegion drawnAreas_;
    QRect drawnSincePaint_;
    bool painting_ = false;
    bool held_ = false;
};

} // namespace platform
