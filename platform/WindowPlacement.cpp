#include "platform/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// How often and how long to look for the frame a window manager puts
// around the window after it is shown.
constexpr int kFramePollMs = 20;
constexpr int kFramePolls = 150;

// Where a window of the given outer size is centred on the desktop that
// all screens span, never above or left of its top-left corner.
QPoint CentredOnDesktop(QSize outer)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0};
    const QRect desktop = screen->virtualGeometry();
    return {desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
            desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2)};
}

// Watches the window's first show, then looks for its frame.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget &window)
        : QObject(&window)
        , window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show) {
            window_.removeEventFilter(this);
            startPolling();
        }
        return false;
    }

private:
    void startPolling()
    {
        auto *poll = new QTimer(this);
        poll->setInterval(kFramePollMs);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            const QSize outer = window_.frameGeometry().size();
            if (outer != window_.size() && window_.windowHandle())
                window_.windowHandle()->setFramePosition(CentredOnDesktop(outer));
            if (outer != window_.size() || --pollsLeft_ <= 0) {
                poll->stop();
                deleteLater();
            }
        });
        poll->start();
    }

    QWidget &window_;
    int pollsLeft_ = kFramePolls;
};

} // namespace

void KeepCentredOnceFramed(QWidget &window)
{
    // Centred by the client area for now; a window manager frames the
    // window some time after it is mapped, and then the frame is centred.
    window.move(CentredOnDesktop(window.size()));
    new FrameWatch(window);
}

} // namespace platform
