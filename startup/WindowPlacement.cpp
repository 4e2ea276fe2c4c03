// The fit and the centring of the window: pure geometry, the screen a new
// window opens on, and the watch for the frame a window manager adds.
#include "startup/WindowPlacement.h"

#include <QCursor>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace startup {

namespace {

QString &StartScreenName()
{
    static QString name;
    return name;
}

// Where `start` begins along one side for a window of length `outer`
// centred on `length`.
int CentredStart(int start, int length, int outer)
{
    return start + std::max(0, (length - outer) / 2);
}

// Watches the window from its first showing for the frame a window
// manager puts around it, and centres the window, frame included, once
// framed. A window manager frames a window by taking it into a window of
// its own and moving or mapping it there, so the frame is looked at
// whenever the window system reports the window moved, resized, exposed or
// activated; the watch ends with the first frame, or with the first such
// report after kFrameWaitMs. Nothing runs between the reports.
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
        switch (event->type()) {
        case QEvent::Show:
            if (watched == &window_ && !handle_)
                startWatching();
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (handle_)
                lookForFrame();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The native window exists from the first showing on.
    void startWatching()
    {
        handle_ = window_.windowHandle();
        if (handle_)
            handle_->installEventFilter(this);
        deadline_.setRemainingTime(kFrameWaitMs);
    }

    void lookForFrame()
    {
        if (deadline_.hasExpired()) {
            stop();
            return;
        }
        const QSize outer = window_.frameGeometry().size();
        if (outer == window_.size() || !window_.screen())
            return;
        QWindow *handle = handle_;
        stop(); // before the move, which is reported too
        // A frame larger than the room left for it puts the window at the
        // area's top-left corner, where most of it shows.
        handle->setFramePosition(CentredIn(window_.screen()->availableGeometry(), outer));
    }

    void stop()
    {
        window_.removeEventFilter(this);
        if (handle_)
            handle_->removeEventFilter(this);
        handle_ = nullptr;
        deleteLater();
    }

    QWidget &window_;
    QPointer<QWindow> handle_; // the window's native window while watched
    QDeadlineTimer deadline_;
};

} // namespace

double LargestScaleThatFits(QSize logicalSize, const FitScreen &screen)
{
    QSizeF room(kFrameAllowance);
    if (!screen.leavesOutPanels)
        room += QSizeF(kPanelAllowance);
    room *= screen.desktopScale;
    // Whole device pixels: a window scaled to at most a whole number of
    // pixels is not rounded past it.
    const double width = std::floor(screen.available.width() - room.width());
    const double height = std::floor(screen.available.height() - room.height());
    return std::min(width / logicalSize.width(), height / logicalSize.height());
}

double ScaleThatFits(QSize logicalSize, const FitScreen &screen, double smallestDrawn)
{
    if (screen.scale < 1.0)
        return std::max(screen.scale, smallestDrawn);
    if (logicalSize.isEmpty())
        return screen.scale;
    const double smallest = std::max(kSmallestUsableScaleFactor * screen.desktopScale, smallestDrawn);
    return std::min(screen.scale, std::max(smallest, LargestScaleThatFits(logicalSize, screen)));
}

QPoint CentredIn(const QRect &area, QSize outer)
{
    return {CentredStart(area.left(), area.width(), outer.width()),
            CentredStart(area.top(), area.height(), outer.height())};
}

void OpenWindowsOn(const QString &screenName)
{
    StartScreenName() = screenName;
}

QScreen *ScreenForNewWindow()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QString &name = StartScreenName();
    if (!name.isEmpty()) {
        const auto named = std::find_if(screens.cbegin(), screens.cend(),
                                        [&name](const QScreen *screen) { return screen->name() == name; });
        if (named != screens.cend())
            return *named;
    }
    if (QScreen *underPointer = QGuiApplication::screenAt(QCursor::pos()))
        return underPointer;
    return QGuiApplication::primaryScreen();
}

void KeepCentredOnceFramed(QWidget &window)
{
    // Centred by the client area for now; a window manager frames the
    // window some time after it is mapped, and then the frame is centred.
    if (QScreen *screen = ScreenForNewWindow()) {
        window.setScreen(screen);
        window.move(CentredIn(screen->availableGeometry(), window.size()));
    }
    new FrameWatch(window);
}

} // namespace startup
