#include "platform/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

PaintBox::PaintBox(QWidget *parent, QSize size)
    : QWidget(parent)
    , surface_(size, QImage::Format_RGB32)
    , canvas_(&surface_)
{
    surface_.fill(0xFFFFFFFFu);
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    canvas_.onChanged = [this](const QRect &rect) { surfaceChanged(rect); };
}

void PaintBox::surfaceChanged(const QRect &rect)
{
    if (painting_)
        return; // drawn as part of the paint under way
    pending_ = pending_.isNull() ? rect : pending_.united(rect);
    if (!updateQueued_) {
        updateQueued_ = true;
        QMetaObject::invokeMethod(this, &PaintBox::requestUpdate, Qt::QueuedConnection);
    }
}

void PaintBox::requestUpdate()
{
    updateQueued_ = false;
    if (pending_.isNull())
        return;
    drawnSincePaint_ = drawnSincePaint_.united(pending_);
    update(pending_);
    pending_ = QRect();
}

void PaintBox::showNow()
{
    if (!pending_.isNull()) {
        drawnSincePaint_ = drawnSincePaint_.united(pending_);
        pending_ = QRect();
    }
    if (!drawnSincePaint_.isNull())
        repaint(drawnSincePaint_);
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    // Only a request that covers more than what we drew ourselves comes from
    // the window system; then the owner renders the whole picture again.
    const bool systemRequest = !drawnSincePaint_.united(pending_).contains(event->rect());
    drawnSincePaint_ = QRect();
    if (systemRequest && onPaint) {
        painting_ = true;
        onPaint();
        painting_ = false;
    }
    QPainter painter(this);
    for (const QRect &rect : event->region())
        painter.drawImage(rect.topLeft(), surface_, rect);
}

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    if (onMouseDown)
        onMouseDown(event->button(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press of its own.
    mousePressEvent(event);
}

} // namespace platform
