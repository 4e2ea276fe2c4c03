// Everything that speaks Xlib, kept apart: its headers define macros such as
// None, Bool and Status that clash with Qt and GoogleTest.
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace realwindow {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

namespace {

// A connection to the X display `name`, or to $DISPLAY if null.
DisplayConnection OpenDisplay(const QString &name = {})
{
    return DisplayConnection(XOpenDisplay(name.isNull() ? nullptr : name.toLocal8Bit().constData()));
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

// The window's title: its _NET_WM_NAME, else its WM_NAME.
QString WindowTitle(Display *display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    QString title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &count, &remaining, &data)
            == Success
        && format == 8 && data)
        title = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
    if (data)
        XFree(data);
    char *name = nullptr;
    if (title.isEmpty() && XFetchName(display, window, &name) && name)
        title = QString::fromLocal8Bit(name);
    if (name)
        XFree(name);
    return title;
}

// The window, if it is shown with the title `title` (with any title if
// null) and belongs to the process `pid` (to any process if zero).
std::optional<ShownWindow> ShownAs(Display *display, Window window, const QString &title, qint64 pid)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable
        || (!title.isNull() && WindowTitle(display, window) != title))
        return std::nullopt;
    const std::vector<long> owner = CardinalProperty(display, window, "_NET_WM_PID");
    const qint64 ownerPid = owner.size() == 1 ? owner.front() : 0;
    if (pid != 0 && ownerPid != pid)
        return std::nullopt;
    return ShownWindow{window, ownerPid};
}

// Calls `visit` for every window under `window` (not for itself), parents
// before their children.
template <typename Visit>
void EachWindowUnder(Display *display, Window window, const Visit &visit)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    const std::vector<Window> under(children, children + count);
    if (children)
        XFree(children);
    for (const Window child : under) {
        visit(child);
        EachWindowUnder(display, child, visit);
    }
}

} // namespace

std::vector<ShownWindow> ShownWindows(const QString &title, qint64 pid, const QString &displayName)
{
    const DisplayConnection display = OpenDisplay(displayName);
    std::vector<ShownWindow> shown;
    if (!display)
        return shown;
    EachWindowUnder(display.get(), DefaultRootWindow(display.get()), [&](Window window) {
        if (const std::optional<ShownWindow> match = ShownAs(display.get(), window, title, pid))
            shown.push_back(*match);
    });
    return shown;
}

ShownWindow WaitForShownWindow(const QString &title, qint64 pid, int deadlineMs, const QString &displayName)
{
    const QDeadlineTimer deadline(deadlineMs);
    // A window shown draws on the screen, or its frame is mapped.
    ChangeWatch changes(displayName);
    changes.watchProcess(pid);
    for (;;) {
        if (const std::vector<ShownWindow> shown = ShownWindows(title, pid, displayName); !shown.empty())
            return shown.front();
        if (pid > 0 && WaitForProcessEnd(pid, 0))
            return {};
        if (!changes.wait(deadline))
            return {};
    }
}

bool HoldDisplayConnection()
{
    XSetErrorHandler(IgnoreError);
    // Never closed: the connection lives as long as this process.
    static Display *const held = XOpenDisplay(nullptr);
    return held != nullptr;
}

struct ChangeWatch::Sources {
    DisplayConnection display;
    int damageNotify = -1; // the event type of the DAMAGE extension's notice
    Damage damage = 0;     // of the root window, and so of every window shown
    int folders = -1;      // an inotify instance
    std::vector<int> processes; // pidfds of processes yet to end
};

ChangeWatch::ChangeWatch(const QString &display, bool watchScreen)
    : sources_(std::make_unique<Sources>())
{
    Sources &s = *sources_;
    if (watchScreen)
        s.display = OpenDisplay(display);
    s.folders = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    Display *const x = s.display.get();
    if (!x)
        return;
    const Window root = DefaultRootWindow(x);
    int damageEvents = 0;
    int damageErrors = 0;
    if (XDamageQueryExtension(x, &damageEvents, &damageErrors)) {
        s.damageNotify = damageEvents + XDamageNotify;
        // One notice each time the damage goes from none to some; taking it
        // away (XDamageSubtract) sets up the next.
        s.damage = XDamageCreate(x, root, XDamageReportNonEmpty);
    }
    XSelectInput(x, root, SubstructureNotifyMask | PropertyChangeMask);
    XSync(x, False);
}

ChangeWatch::~ChangeWatch()
{
    Sources &s = *sources_;
    if (s.display && s.damage)
        XDamageDestroy(s.display.get(), s.damage);
    if (s.folders >= 0)
        ::close(s.folders);
    for (const int process : s.processes)
        ::close(process);
}

void ChangeWatch::watchFolder(const QString &path)
{
    if (sources_->folders >= 0)
        inotify_add_watch(sources_->folders, QFile::encodeName(path).constData(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE);
}

void ChangeWatch::watchProcess(qint64 pid)
{
    const int process = OpenProcessFd(pid);
    if (process >= 0)
        sources_->processes.push_back(process);
}

bool ChangeWatch::wait(const QDeadlineTimer &deadline)
{
    Sources &s = *sources_;
    Display *const x = s.display.get();
    for (;;) {
        bool changed = false;
        // Every X event selected is a change; a damage notice is taken away.
        while (x && XPending(x) > 0) {
            XEvent event{};
            XNextEvent(x, &event);
            if (event.type == s.damageNotify)
                XDamageSubtract(x, s.damage, 0, 0);
            changed = true;
        }
        if (x)
            XFlush(x);
        char events[4096];
        while (s.folders >= 0 && ::read(s.folders, events, sizeof events) > 0)
            changed = true;
        // A process that has ended is told once.
        for (auto it = s.processes.begin(); it != s.processes.end();) {
            pollfd ended{*it, POLLIN, 0};
            if (::poll(&ended, 1, 0) == 1) {
                ::close(*it);
                it = s.processes.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        if (changed)
            return true;
        if (deadline.hasExpired())
            return false;
        std::vector<pollfd> waits;
        if (x)
            waits.push_back({ConnectionNumber(x), POLLIN, 0});
        if (s.folders >= 0)
            waits.push_back({s.folders, POLLIN, 0});
        for (const int process : s.processes)
            waits.push_back({process, POLLIN, 0});
        ::poll(waits.data(), static_cast<nfds_t>(waits.size()), static_cast<int>(deadline.remainingTime()));
    }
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

QStringList StartupMessages::waitFor(const std::function<bool(const QStringList &)> &enough, int deadlineMs)
{
    const QDeadlineTimer deadline(deadlineMs);
    for (;;) {
        const QStringList messages = received();
        if (enough(messages) || deadline.hasExpired() || !listening())
            return messages;
        pollfd wait{ConnectionNumber(listener_->display.get()), POLLIN, 0};
        ::poll(&wait, 1, static_cast<int>(deadline.remainingTime()));
    }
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
    // It announces itself in a property of the root window.
    ChangeWatch changes;
    manager.start(QStringLiteral("openbox"), {});
    if (!manager.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start openbox";
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!WindowManagerRunning() && changes.wait(deadline)) {
    }
    if (!WindowManagerRunning())
        return testing::AssertionFailure() << "openbox did not take the screen";
    return testing::AssertionSuccess();
}

} // namespace realwindow
