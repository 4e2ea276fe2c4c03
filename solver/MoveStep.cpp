#include "solver/MoveStep.h"

#include "drawing/AnimationFrame.h"
#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/Messages.h"
#include "platform/PaintBox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace hanoi {

namespace {

// When the screen a widget is on can show its next picture, so that a
// flight shows at most one frame per picture the screen shows. A Wayland
// compositor says so itself, with the frame callbacks that
// QWindow::requestUpdate waits for; an X server says nothing (Qt's xcb
// back end times requestUpdate by a timer of its own, which a wait does
// not run), so there a picture is due once per refresh of the screen
// (QScreen::refreshRate), counted from the one before.
class ScreenPace : public QObject {
public:
    explicit ScreenPace(QWidget &widget)
        : window_(widget.window()->windowHandle())
        , byCompositor_(window_ && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    {
        const QScreen *screen = widget.screen();
        const qreal rate = screen ? screen->refreshRate() : 0;
        interval_ = static_cast<std::int64_t>(1e6 / (rate >= kSlowestRefresh ? rate : kAssumedRefresh));
        if (byCompositor_)
            window_->installEventFilter(this);
    }
    ~ScreenPace() override
    {
        if (byCompositor_ && window_)
            window_->removeEventFilter(this);
    }

    // Waits, answering the desktop, until the screen can show a picture
    // and `earliest` has come.
    void waitForPicture(std::int64_t earliest)
    {
        if (byCompositor_ && window_) {
            platform::WaitAnswering(earliest);
            asked_ = true;
            window_->requestUpdate();
            // A compositor that does not draw the window (hidden, on no
            // output) sends no frame callbacks: then the flight goes on at
            // a slow pace of its own.
            platform::WaitAnswering(platform::NowMicroseconds() + kCompositorPatienceMicroseconds,
                                    [this] { return !asked_; });
            asked_ = false;
            return;
        }
        due_ = std::max(earliest, due_ + interval_);
        platform::WaitAnswering(due_);
    }

    // A picture is shown at `now`: the next is due a refresh after the
    // refresh this one belongs to, the last one due by now (a picture that
    // took longer than a refresh skips the refreshes it missed).
    void shown(std::int64_t now)
    {
        if (due_ == 0)
            due_ = now;
        else if (now - due_ >= interval_)
            due_ += (now - due_) / interval_ * interval_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::UpdateRequest)
            asked_ = false;
        return false;
    }

private:
    // Refresh rates below this are taken for unknown.
    static constexpr qreal kSlowestRefresh = 10;
    static constexpr qreal kAssumedRefresh = 60;
    static constexpr std::int64_t kCompositorPatienceMicroseconds = 100'000;

    QPointer<QWindow> window_;
    bool byCompositor_;
    std::int64_t interval_ = 0;
    std::int64_t due_ = 0; // of the last picture shown
    bool asked_ = false;
};

} // namespace

void AnimateMove(SolveContext &context, int from, int to, const AppliedMove &move)
{
    const int level = move.t + 1;
    Flight flight(*context.Window.PB1, context.Geometry.rods == 4, to, level);
    const FlightPath path(context.Geometry.columnSpacing, from, move.k, to, level, DiskCount, DiskHeight);
    ScreenPace screen(*context.Window.PB1);

    // Frame i is due i steps of the pace after the first; the screen shows
    // one picture per refresh, each the position due by then, so the disk
    // keeps its pace on any screen; the last always shows it at rest. The
    // first is shown at once.
    const int last = path.frames() - 1;
    const std::int64_t start = platform::NowMicroseconds();
    for (int next = 0;;) {
        if (next > 0)
            screen.waitForPicture(start + next * kFlightMicrosecondsPerPixel);
        const std::int64_t now = next > 0 ? platform::NowMicroseconds() : start;
        screen.shown(now);
        const std::int64_t due = (now - start) / kFlightMicrosecondsPerPixel;
        const int frame = static_cast<int>(std::clamp<std::int64_t>(due, next, last));
        const FlightPath::Position p = path.at(frame);
        flight.showFrame(p.x, p.height);
        if (frame == last)
            break;
        next = frame + 1;
    }

    RefreshCounters(context);
    platform::ProcessMessages();
}

void QuickMove(SolveContext &context, int from, int to, const AppliedMove &move)
{
    platform::Canvas &canvas = context.Window.PB1->canvas();
    const BoardGeometry &g = context.Geometry;
    const bool fourRods = g.rods == 4;
    const platform::Bitmap &strip = EraseStripFor(fourRods, from);

    // Wipe the disk from its old place: background and rod, stretched to
    // the height of one level.
    const int left = from * g.columnSpacing - EraseStripCentre(fourRods);
    const int top = g.baseLine - move.k * DiskHeight - 1;
    canvas.StretchDraw(QRect(left, top, strip.width(), DiskHeight + 1), strip);

    // Draw it at the new place, exactly where the board renderer puts it.
    DrawDisk(canvas, g, move.d, to * g.columnSpacing, (move.t + 1) * DiskHeight);

    if (const std::uint32_t pause = PauseMs(context))
        platform::Pause(pause);
    if (RefreshesCountersNow(context))
        RefreshCounters(context);
}

} // namespace hanoi
