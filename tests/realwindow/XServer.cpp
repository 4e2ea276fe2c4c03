// Everything that speaks Xlib, kept apart: its headers define macros such as
// None, Bool and Status that clash with Qt and GoogleTest.
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <vector>

namespace realwindow {

namespace {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

DisplayConnection OpenDisplay()
{
    return DisplayConnection(XOpenDisplay(nullptr));
}

// The 32-bit items of a window property, or none.
std::vector<long> CardinalProperty(Display *display, Window window, const char *name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 16, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data)
            == Success
        && format == 32 && data) {
        const long *values = reinterpret_cast<const long *>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// A window of the program may vanish between two requests about it (it
// closes): the request then fails and says so, rather than ending this
// process as Xlib's default handler of errors does.
int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

bool HoldDisplayConnection()
{
    XSetErrorHandler(IgnoreError);
    // Never closed: the connection lives as long as this process.
    static Display *const held = XOpenDisplay(nullptr);
    return held != nullptr;
}

// A message of the startup notification protocol comes in pieces of 20
// bytes, each a client message to the root window: the first of type
// _NET_STARTUP_INFO_BEGIN, the others _NET_STARTUP_INFO, the last ended by
// a zero byte. Pieces from different senders are told apart by the window
// named in them.
struct StartupMessages::Listener {
    std::unique_ptr<Display, int (*)(Display *)> display{XOpenDisplay(nullptr), XCloseDisplay};
    Atom begin = 0;
    Atom more = 0;
    std::map<Window, QByteArray> partial;
    QStringList complete;
};

StartupMessages::StartupMessages()
    : listener_(std::make_unique<Listener>())
{
    Display *display = listener_->display.get();
    if (!display)
        return;
    listener_->begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    listener_->more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    // Senders deliver the pieces to clients that select property changes
    // on the root window.
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    XSync(display, False);
}

StartupMessages::~StartupMessages() = default;

bool StartupMessages::listening() const
{
    return listener_->display != nullptr;
}

QStringList StartupMessages::received()
{
    Display *display = listener_->display.get();
    if (!display)
        return {};
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type != ClientMessage || event.xclient.format != 8)
            continue;
        const Atom type = event.xclient.message_type;
        if (type != listener_->begin && type != listener_->more)
            continue;
        QByteArray &text = listener_->partial[event.xclient.window];
        if (type == listener_->begin)
            text.clear();
        const char *bytes = event.xclient.data.b;
        const int length = static_cast<int>(qstrnlen(bytes, sizeof event.xclient.data.b));
        text.append(bytes, length);
        if (length < static_cast<int>(sizeof event.xclient.data.b)) {
            listener_->complete.append(QString::fromUtf8(text));
            listener_->partial.erase(event.xclient.window);
        }
    }
    return listener_->complete;
}

QString SendCloseRequest(unsigned long window)
{
    const DisplayConnection display = OpenDisplay();
    if (!display)
        return QStringLiteral("cannot open the X display");

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display.get(), window, False, NoEventMask, &event);
    XSync(display.get(), False);
    return sent ? QString() : QStringLiteral("XSendEvent failed");
}

QRect WindowGeometry(unsigned long window, QString *error)
{
    const DisplayConnection display = OpenDisplay();
    XWindowAttributes attributes{};
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!display || !XGetWindowAttributes(display.get(), window, &attributes)
        || !XTranslateCoordinates(display.get(), window, attributes.root, 0, 0, &x, &y, &child)) {
        *error = QStringLiteral("cannot read the geometry of window %1").arg(window);
        return {};
    }
    return {x, y, attributes.width, attributes.height};
}

bool FrameExtents(unsigned long window, QMargins *extents)
{
    const DisplayConnection display = OpenDisplay();
    if (!display)
        return false;
    const std::vector<long> items = CardinalProperty(display.get(), window, "_NET_FRAME_EXTENTS");
    if (items.size() != 4)
        return false;
    // left, right, top, bottom
    *extents = QMargins(static_cast<int>(items[0]), static_cast<int>(items[2]), static_cast<int>(items[1]),
                        static_cast<int>(items[3]));
    return true;
}

bool WindowManagerRunning()
{
    const DisplayConnection display = OpenDisplay();
    return display
        && CardinalProperty(display.get(), DefaultRootWindow(display.get()), "_NET_SUPPORTING_WM_CHECK").size() == 1;
}

QString SetXResource(const QByteArray &name, const QByteArray &value)
{
    const DisplayConnection display = OpenDisplay();
    if (!display)
        return QStringLiteral("cannot open the X display");
    const Window root = DefaultRootWindow(display.get());

    // The resource database is one text property of the root window, a
    // "name:\tvalue" line per resource; keep the others.
    QByteArray database;
    if (char *text = XResourceManagerString(display.get()))
        database = text;
    QByteArray merged;
    for (const QByteArray &line : database.split('\n'))
        if (!line.isEmpty() && !line.startsWith(name + ':'))
            merged += line + '\n';
    merged += name + ":\t" + value + '\n';
    XChangeProperty(display.get(), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(merged.constData()), static_cast<int>(merged.size()));
    XSync(display.get(), False);
    return {};
}

testing::AssertionResult StartWindowManager(QProcess &manager)
{
    manager.start(QStringLiteral("openbox"), {});
    if (!manager.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start openbox";
    QDeadlineTimer deadline(kDeadlineMs);
    while (!WindowManagerRunning() && !deadline.hasExpired())
        Pause(100);
    if (!WindowManagerRunning())
        return testing::AssertionFailure() << "openbox did not take the screen";
    return testing::AssertionSuccess();
}

} // namespace realwindow
