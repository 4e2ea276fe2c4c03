#include "platform/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace platform {

namespace {

PixelGrid ScreenGrid(const QWidget *widget)
{
    return PixelGrid(widget->devicePixelRatioF());
}

} // namespace

PaintBox::PaintBox(QWidget *parent, QSize size)
    : QWidget(parent)
    , surface_(ScreenGrid(this).deviceSize(size), QImage::Format_RGB32)
    , canvas_(&surface_, size, ScreenGrid(this))
{
    surface_.fill(0xFFFFFFFFu);
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    canvas_.onChanged = [this](const QRect &rect) { surfaceChanged(rect); };
}

QRect PaintBox::screenArea(const QRect &changed) const
{
    // Where a logical pixel is not a whole number of device pixels, Qt's
    // rounding of a repaint rectangle and of the widget's place in the
    // window may leave out a device column at the edges: a logical pixel
    // more on each side covers it. The surface always holds the whole
    // picture, so repainting more is harmless.
    const double scale = grid().scale();
    if (scale == std::floor(scale))
        return changed;
    return changed.adjusted(-1, -1, 1, 1).intersected(rect());
}

void PaintBox::addPending(const QRect &rect)
{
    int best = 0;
    qint64 bestGrowth = -1;
    for (int i = 0; i < pendingCount_; ++i) {
        QRect &box = pending_[static_cast<std::size_t>(i)];
        // Touching or overlapping: one box, as before.
        if (box.adjusted(-1, -1, 1, 1).intersects(rect)) {
            box = box.united(rect);
            return;
        }
        const QRect joined = box.united(rect);
        const qint64 growth = qint64{joined.width()} * joined.height() - qint64{box.width()} * box.height();
        if (bestGrowth < 0 || growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    if (pendingCount_ < kPendingBoxes) {
        pending_[static_cast<std::size_t>(pendingCount_++)] = rect;
        return;
    }
    QRect &box = pending_[static_cast<std::size_t>(best)];
    box = box.united(rect);
}

QRegion PaintBox::takePending()
{
    QRegion areas;
    for (int i = 0; i < pendingCount_; ++i) {
        const QRect area = screenArea(pending_[static_cast<std::size_t>(i)]);
        areas += area;
        drawnSincePaint_ = drawnSincePaint_.united(area);
    }
    pendingCount_ = 0;
    drawnAreas_ += areas;
    return areas;
}

void PaintBox::surfaceChanged(const QRect &rect)
{
    if (painting_)
        return; // drawn as part of the paint under way
    addPending(rect);
    if (!updateQueued_) {
        updateQueued_ = true;
        QMetaObject::invokeMethod(this, &PaintBox::requestUpdate, Qt::QueuedConnection);
    }
}

void PaintBox::requestUpdate()
{
    updateQueued_ = false;
    if (pendingCount_ == 0)
        return;
    update(takePending());
}

void PaintBox::showNow()
{
    takePending();
    if (!drawnAreas_.isEmpty())
        repaint(drawnAreas_);
}

bool PaintBox::followScreenScale()
{
    const PixelGrid screen = ScreenGrid(this);
    if (screen == grid())
        return false;
    surface_ = QImage(screen.deviceSize(size()), QImage::Format_RGB32);
    surface_.fill(0xFFFFFFFFu);
    canvas_.setGrid(screen);
    pendingCount_ = 0;
    drawnAreas_ = QRegion();
    drawnSincePaint_ = QRect();
    emit scaleChanged();
    return true;
}

void PaintBox::holdPicture(bool held)
{
    held_ = held;
    // A screen of another scale that came meanwhile is followed now.
    if (!held && ScreenGrid(this) != grid())
        update();
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    // Only a request that covers more than what we drew ourselves comes from
    // the window system; then the owner renders the whole picture again.
    // So does a move to a screen of another scale (Qt has no event for it).
    // A held picture is shown as it is.
    const bool rescaled = !held_ && followScreenScale();
    QRect drawn = drawnSincePaint_;
    for (int i = 0; i < pendingCount_; ++i)
        drawn = drawn.united(pending_[static_cast<std::size_t>(i)]);
    const bool systemRequest = rescaled || !drawn.contains(event->rect());
    drawnAreas_ = QRegion();
    drawnSincePaint_ = QRect();
    if (systemRequest && !held_) {
        painting_ = true;
        emit paintRequested();
        painting_ = false;
    }
    // Paint in device pixels, the surface's own, so that nothing is
    // stretched: the painter's scale undoes the screen's.
    const double scale = grid().scale();
    QPainter painter(this);
    painter.scale(1.0 / scale, 1.0 / scale);
    for (const QRect &rect : event->region()) {
        const QRect device(QPoint(static_cast<int>(std::floor(rect.left() * scale)),
                                  static_cast<int>(std::floor(rect.top() * scale))),
                           QPoint(static_cast<int>(std::ceil((rect.right() + 1) * scale)),
                                  static_cast<int>(std::ceil((rect.bottom() + 1) * scale))));
        const QRect area = device.intersected(surface_.rect());
        painter.drawImage(area.topLeft(), surface_, area);
    }
}

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    // The logical pixel whose device pixels hold the pointer, by the grid
    // the picture is drawn on.
    const double scale = grid().scale();
    const QPointF at = event->position() * scale;
    emit mouseDown(event->button(), event->modifiers(), grid().logicalX(static_cast<int>(std::floor(at.x()))),
                   grid().logicalY(static_cast<int>(std::floor(at.y()))));
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press of its own.
    mousePressEvent(event);
}

} // namespace platform
