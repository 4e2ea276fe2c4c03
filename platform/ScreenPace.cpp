// The pace of the pictures a screen shows: one per refresh, or whenever
// the Wayland compositor asks for one.
#include "platform/ScreenPace.h"

#include "platform/Messages.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {
// Refresh rates below this are taken for unknown.
constexpr qreal kSlowestRefresh = 10;
constexpr qreal kAssumedRefresh = 60;
// A compositor that does not draw the window (hidden, on no output) sends
// no frame callbacks: then a flight goes on at a slow pace of its own.
constexpr std::int64_t kCompositorPatienceMicroseconds = 100'000;
} // namespace

ScreenPace::ScreenPace(QWidget &widget)
    : window_(widget.window()->windowHandle())
    , byCompositor_(window_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
{
    const QScreen *screen = widget.screen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    interval_ = static_cast<std::int64_t>(1e6 / (rate >= kSlowestRefresh ? rate : kAssumedRefresh));
    if (byCompositor_)
        window_->installEventFilter(this);
}

ScreenPace::~ScreenPace()
{
    if (byCompositor_ && window_)
        window_->removeEventFilter(this);
}

void ScreenPace::waitForPicture(std::int64_t earliest)
{
    if (byCompositor_ && window_) {
        WaitAnswering(earliest);
        asked_ = true;
        window_->requestUpdate();
        WaitAnswering(NowMicroseconds() + kCompositorPatienceMicroseconds, [this] { return !asked_; });
        asked_ = false;
        return;
    }
    due_ = std::max(earliest, due_ + interval_);
    WaitAnswering(due_);
}

void ScreenPace::shown(std::int64_t now)
{
    if (due_ == 0)
        due_ = now;
    else if (now - due_ >= interval_)
        due_ += (now - due_) / interval_ * interval_;
}

bool ScreenPace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::UpdateRequest)
        asked_ = false;
    return false;
}

} // namespace platform
