// The fit and the centring of the window: pure geometry, the screen a new
// window opens on, and the watch for the frame a window manager adds.
#include "platform/WindowPlacement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// How often and how long to look for the frame a window manager puts
// around the window after it is shown.
constexpr int kFramePollMs = 20;
constexpr int kFramePolls = 150;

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
            const bool framed = outer != window_.size();
            // A frame larger than the room left for it puts the window at
            // the area's top-left corner, where most of it shows.
            if (framed && window_.windowHandle() && window_.screen())
                window_.windowHandle()->setFramePosition(CentredIn(window_.screen()->availableGeometry(), outer));
            if (framed || --pollsLeft_ <= 0) {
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

double ScaleThatFits(QSize logicalSize, const FitScreen &screen)
{
    if (logicalSize.isEmpty())
        return screen.scale;
    QSizeF room(kFrameAllowance);
    if (!screen.leavesOutPanels)
        room += QSizeF(kPanelAllowance);
    room *= screen.desktopScale;
    // Whole device pixels: a window scaled to at most a whole number of
    // pixels is not rounded past it.
    const double width = std::floor(screen.available.width() - room.width());
    const double height = std::floor(screen.available.height() - room.height());
    const double fits = std::min(width / logicalSize.width(), height / logicalSize.height());
    return std::min(screen.scale, std::max(1.0, fits));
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

} // namespace platform
