// The window's own title bar, where the desktop draws none: a Wayland
// compositor that offers no server-side decorations (no xdg-decoration
// manager: GNOME's mutter, weston) leaves the bar to the program, and Qt
// would then draw one of its own that the window's flags do not reach (Qt
// 6.4's shows and obeys minimise and maximise on a window of fixed size;
// Qt 6.8's Adwaita-like bar shows no close button where no desktop portal
// tells it the buttons). This bar shows the window's title, its icon and a
// close button and nothing that resizes the window; dragging it moves the
// window (the compositor's own move), a double click does nothing. The
// window becomes frameless and the bar sits above the window's content,
// which keeps its coordinates: those of the client area. On X11 and on a
// compositor that draws title bars, the desktop's frame stays and there is
// no bar.
#pragma once

#include <QAbstractButton>
#include <QPointF>
#include <QWidget>

#include <optional>

class QLabel;

namespace platform {

// Whether the window system leaves title bars to the programs: on Wayland,
// a compositor that announces no zxdg_decoration_manager_v1 in its
// registry, asked over a short connection of our own before any window
// exists. False on every other platform, and where the compositor cannot
// be asked (a connection handed to Qt as an open socket).
bool DesktopDrawsNoTitleBars();

// The bar's height in logical pixels: a whole number of device pixels at
// every scale of a quarter step (1.25, 1.5, 1.75, 2 ...), so that the
// content below it starts on a device pixel as it does without the bar.
inline constexpr int kTitleBarHeight = 32;

class TitleBar : public QWidget {
    Q_OBJECT
public:
    // Where DesktopDrawsNoTitleBars(), add(window, content); else null.
    static TitleBar *addWhereNeeded(QWidget &window, QWidget &content);
    // Makes `window` (a top-level widget of fixed size, not yet shown)
    // frameless and puts a bar across its top, with `content` (the window's
    // child that covers it) moved down below it; the window's fixed size
    // grows by the bar. Returns the bar.
    static TitleBar *add(QWidget &window, QWidget &content);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TitleBar(QWidget &window);
    void showTitle();

    QWidget &window_;
    QLabel *title_;
    std::optional<QPointF> pressedAt_; // the left button's press on the bar, while held
};

// The bar's close button: a cross, lighter under the pointer.
class TitleBarCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TitleBarCloseButton(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform
