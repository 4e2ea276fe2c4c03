// When the screen a widget is on can show its next picture, so that a
// flight shows at most one frame per picture the screen shows. A Wayland
// compositor says so itself, with the frame callbacks that
// QWindow::requestUpdate waits for; an X server says nothing (Qt's xcb
// back end times requestUpdate by a timer of its own, which a wait does
// not run), so there a picture is due once per refresh of the screen
// (QScreen::refreshRate), counted from the one before.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <cstdint>

class QEvent;
class QWidget;

namespace platform {

class ScreenPace : public QObject {
public:
    explicit ScreenPace(QWidget &widget);
    ~ScreenPace() override;

    // Waits, answering the desktop, until the screen can show a picture
    // and `earliest` has come.
    void waitForPicture(std::int64_t earliest);

    // A picture is shown at `now`: the next is due a refresh after the
    // refresh this one belongs to, the last one due by now (a picture that
    // took longer than a refresh skips the refreshes it missed).
    void shown(std::int64_t now);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> window_;
    bool byCompositor_;
    std::int64_t interval_ = 0;
    std::int64_t due_ = 0; // of the last picture shown
    bool asked_ = false;
};

} // namespace platform
