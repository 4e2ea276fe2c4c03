// The window's own title bar: whether the desktop needs it (asked of the
// Wayland compositor), the bar's place above the content, its look, and
// the move and the close it offers.
#include "platform/TitleBar.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <wayland-client.h>

#include <cstring>

namespace platform {

namespace {

// The bar's look: a dark bar with a light title while the window is
// active, a grey one while it is not, clearly apart from whatever lies
// below it (the window's light grey panel) and around it.
constexpr QRgb kActiveBar = 0xFF000080;   // navy
constexpr QRgb kInactiveBar = 0xFF808080; // grey
constexpr QRgb kActiveText = 0xFFFFFFFF;
constexpr QRgb kInactiveText = 0xFFD4D0C8;
// A control under the pointer, lightened; pressed, lightened more.
constexpr QRgb kHovered = 0x40FFFFFF;
constexpr QRgb kPressed = 0x70FFFFFF;
// In logical pixels: the icon's size and its margin from the bar's left
// end, the title's font, the cross's half-width and its line.
constexpr int kIconSize = 20;
constexpr int kIconMargin = 6;
constexpr int kTitlePixels = 13;
constexpr qreal kCrossHalfWidth = 5.5;
constexpr qreal kCrossLine = 1.6;

const char *const kDecorationManager = "zxdg_decoration_manager_v1";

// Records whether the compositor's registry announces the decoration
// manager.
void RegistryGlobal(void *found, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, kDecorationManager) == 0)
        *static_cast<bool *>(found) = true;
}

void RegistryGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {RegistryGlobal, RegistryGlobalRemove};

// Whether the compositor offers server-side decorations; *asked says
// whether it could be asked at all.
bool CompositorOffersDecorations(bool *asked)
{
    // The same compositor Qt connected to: WAYLAND_DISPLAY, or its default.
    wl_display *display = wl_display_connect(nullptr);
    *asked = display != nullptr;
    if (!display)
        return false;
    bool found = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &found);
    // One round trip: the registry announces every global before it ends.
    if (wl_display_roundtrip(display) < 0)
        *asked = false;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return found;
}

// The window's icon, drawn at the screen's own resolution.
class TitleBarIcon : public QWidget {
public:
    explicit TitleBarIcon(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("TitleBarIcon"));
        setFixedSize(kIconSize, kIconSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        window()->windowIcon().paint(&painter, rect());
    }
};

} // namespace

bool DesktopDrawsNoTitleBars()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    bool asked = false;
    const bool offered = CompositorOffersDecorations(&asked);
    return asked && !offered;
}

TitleBar *TitleBar::addWhereNeeded(QWidget &window, QWidget &content)
{
    return DesktopDrawsNoTitleBars() ? add(window, content) : nullptr;
}

TitleBar *TitleBar::add(QWidget &window, QWidget &content)
{
    // Frameless: Qt draws no decoration of its own and asks the compositor
    // for none; the size Qt announces (minimum and maximum alike) is then
    // the whole window, bar included. The hints of a frame's title and
    // buttons go: with them Qt drops the frameless hint.
    window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
    const QSize client = window.size();
    window.setFixedSize(client.width(), client.height() + kTitleBarHeight);
    content.move(content.x(), content.y() + kTitleBarHeight);
    auto *bar = new TitleBar(window);
    bar->setGeometry(0, 0, client.width(), kTitleBarHeight);
    return bar;
}

TitleBar::TitleBar(QWidget &window)
    : QWidget(&window)
    , window_(window)
    , title_(new QLabel(this))
{
    setObjectName(QStringLiteral("TitleBar"));
    setAccessibleName(QStringLiteral("Title bar"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *icon = new TitleBarIcon(this);
    icon->move(kIconMargin, (kTitleBarHeight - kIconSize) / 2);

    title_->setObjectName(QStringLiteral("TitleBarTitle"));
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = title_->font();
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    title_->setFont(font);
    const int titleLeft = kIconMargin + kIconSize + kIconMargin;
    title_->setGeometry(titleLeft, 0, window.width() - titleLeft - kTitleBarHeight, kTitleBarHeight);

    auto *close = new TitleBarCloseButton(this);
    close->setGeometry(window.width() - kTitleBarHeight, 0, kTitleBarHeight, kTitleBarHeight);
    connect(close, &QAbstractButton::clicked, &window, &QWidget::close);

    window.installEventFilter(this);
    showTitle();
}

void TitleBar::showTitle()
{
    title_->setText(window_.windowTitle());
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, QColor(window_.isActiveWindow() ? kActiveText : kInactiveText));
    title_->setPalette(palette);
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::ActivationChange:
            showTitle();
            update();
            break;
        case QEvent::WindowIconChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(window_.isActiveWindow() ? kActiveBar : kInactiveBar));
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position();
    event->accept();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    // Dragged past the drag distance, the window is moved by the compositor,
    // as by its own title bars. Not at the press: a click (the first of a
    // double click) would hand the pointer to the compositor's move.
    if (pressedAt_ && (event->buttons() & Qt::LeftButton)
        && (event->position() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        pressedAt_.reset();
        if (window_.windowHandle())
            window_.windowHandle()->startSystemMove();
    }
    event->accept();
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_.reset();
    event->accept();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A window of fixed size is neither maximised nor rolled up. The
    // click's press (Qt's double click stands for it) may still begin a
    // drag.
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position();
    event->accept();
}

TitleBarCloseButton::TitleBarCloseButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("TitleBarClose"));
    setAccessibleName(QStringLiteral("Close"));
    setToolTip(QStringLiteral("Close"));
    // The window's keys stay where they are; Alt+F4 and the window's own
    // keys close it from the keyboard.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TitleBarCloseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.fillRect(rect(), QColor::fromRgba(kPressed));
    else if (underMouse())
        painter.fillRect(rect(), QColor::fromRgba(kHovered));
    const bool active = window()->isActiveWindow();
    painter.setPen(QPen(QColor(active ? kActiveText : kInactiveText), kCrossLine, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = QRectF(rect()).center();
    const QPointF arm(kCrossHalfWidth, kCrossHalfWidth);
    const QPointF otherArm(kCrossHalfWidth, -kCrossHalfWidth);
    painter.drawLine(centre - arm, centre + arm);
    painter.drawLine(centre - otherArm, centre + otherArm);
}

} // namespace platform
