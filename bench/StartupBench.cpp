// How long the game takes from exec to its first whole picture, beside the
// smallest Qt Widgets window (hanoi-minimal-window, the same Qt), launched
// one after the other, warm, in one run on the display this runs on.
//
// X11: the program's window is found when it is made (the root window's
// CreateNotify) and named by its _NET_WM_PID; the X DAMAGE extension
// reports every rectangle drawn into it, and the first whole picture is the
// moment the rectangles drawn since the window was mapped cover it all.
// The mapping is the window's MapNotify, so the time between the two is
// what a stall between mapping and painting would lengthen.
//
// Wayland: the program runs with WAYLAND_DEBUG=client, with which
// libwayland writes every request the program sends, as it sends it, to
// standard error; a surface shows nothing before its first commit with a
// buffer attached, and Qt paints the whole window into that buffer, so the
// first whole picture is the moment the line of the toplevel surface's
// first such commit arrives here. (The compositor maps the surface with
// that commit: Wayland has no mapping of its own to time.)
//
// Before the first launch it waits for the desktop: on X11 for a window
// manager to announce itself (_NET_SUPPORTING_WM_CHECK on the root
// window, watched through PropertyNotify), on Wayland for the
// compositor's socket in XDG_RUNTIME_DIR (watched through inotify).
//
// Usage: hanoi-startup-bench --platform=x11|wayland --program=PATH
//        --minimal=PATH [--minimal-size=WxH] [--launches=N] [--warmup=N]
//        [--stall-ms=MS] [--no-window-manager]
// --minimal-size gives the minimal window that fixed size (its argument);
// "game" stands for the game's client size.
#include "window/Tfhano.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long one launch may take before the run gives up on it.
constexpr auto kLaunchDeadline = std::chrono::seconds(20);

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Launch {
    double toPictureMs = 0; // exec to the first whole picture
    double mappedToPictureMs = std::nan(""); // X11: the mapping to it
    double toMappedMs = std::nan("");        // X11: exec to the mapping
};

// The environment of this process with `set` added (replacing variables of
// the same name).
std::vector<std::string> EnvironmentWith(const std::vector<std::string> &set)
{
    std::vector<std::string> result;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(set.begin(), set.end(),
                                          [&](const std::string &s) { return s.substr(0, s.find('=')) == name; });
        if (!replaced)
            result.push_back(entry);
    }
    result.insert(result.end(), set.begin(), set.end());
    return result;
}

// A started program: its process, a pidfd of it, and (where asked) the
// read end of a pipe its standard error goes to.
struct Child {
    pid_t pid = -1;
    int pidfd = -1;
    int stderrPipe = -1;
};

// A program and its arguments.
struct Command {
    std::string program;
    std::vector<std::string> arguments;
};

Child Spawn(const Command &command, const std::vector<std::string> &environment, bool pipeStderr)
{
    Child child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    int pipeEnds[2] = {-1, -1};
    if (pipeStderr && pipe2(pipeEnds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
        child.stderrPipe = pipeEnds[0];
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char *> env;
    for (const std::string &e : environment)
        env.push_back(const_cast<char *>(e.c_str()));
    env.push_back(nullptr);
    std::vector<char *> argv{const_cast<char *>(command.program.c_str())};
    for (const std::string &a : command.arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&child.pid, command.program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeEnds[1] >= 0)
        close(pipeEnds[1]);
    if (child.pid > 0)
        child.pidfd = static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0));
    return child;
}

// Asks the program to end (the game closes its window on SIGTERM) and
// waits for it, killing it at the deadline.
void End(Child &child)
{
    if (child.pid <= 0)
        return;
    kill(child.pid, SIGTERM);
    pollfd end{child.pidfd, POLLIN, 0};
    if (child.pidfd < 0 || poll(&end, 1, 10'000) <= 0)
        kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    if (child.pidfd >= 0)
        close(child.pidfd);
    if (child.stderrPipe >= 0)
        close(child.stderrPipe);
    child = {};
}

// Sleeps until one of `fds` is readable or the deadline passes; false at
// the deadline.
bool WaitReadable(std::vector<pollfd> &fds, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    for (pollfd &p : fds)
        p.revents = 0;
    return poll(fds.data(), fds.size(), static_cast<int>(left)) > 0;
}

// ---- X11 ----

int IgnoreXError(Display *, XErrorEvent *)
{
    return 0; // a window that went away before it was looked at
}

class X11Launcher {
public:
    bool open(bool waitForWindowManager)
    {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            return false;
        XSetErrorHandler(IgnoreXError);
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error))
            return false;
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        if (waitForWindowManager && !awaitWindowManager())
            return false;
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
        return true;
    }

    std::optional<Launch> launch(const Command &program)
    {
        drain();
        const auto start = Clock::now();
        Child child = Spawn(program, EnvironmentWith({"QT_QPA_PLATFORM=xcb"}), false);
        if (child.pid <= 0)
            return std::nullopt;
        std::optional<Launch> result = watch(child, start);
        End(child);
        forgetWindows();
        return result;
    }

private:
    // Sleeps until a window manager has set _NET_SUPPORTING_WM_CHECK on
    // the root window; false at the deadline.
    bool awaitWindowManager()
    {
        const Window root = DefaultRootWindow(display_);
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        XSelectInput(display_, root, PropertyChangeMask);
        const auto deadline = Clock::now() + kLaunchDeadline;
        std::vector<pollfd> fds{{ConnectionNumber(display_), POLLIN, 0}};
        for (;;) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            const bool set = XGetWindowProperty(display_, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                                &after, &data) == Success && data && count == 1;
            if (data)
                XFree(data);
            if (set)
                return true;
            drain();
            if (!WaitReadable(fds, deadline))
                return false;
        }
    }

    struct Watched {
        Damage damage = 0;
        bool checked = false; // its _NET_WM_PID has been read
        bool ours = false;    // the launched program's
    };

    std::optional<Launch> watch(const Child &child, Clock::time_point start)
    {
        const auto deadline = start + kLaunchDeadline;
        Window window = 0;
        std::optional<Clock::time_point> mapped;
        int width = 0, height = 0;
        Region drawn = XCreateRegion();
        std::vector<pollfd> fds{{ConnectionNumber(display_), POLLIN, 0}, {child.pidfd, POLLIN, 0}};
        std::optional<Launch> result;
        while (!result) {
            if (!XPending(display_)) {
                if (!WaitReadable(fds, deadline) || (fds[1].revents & POLLIN))
                    break; // too late, or the program ended
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            const auto now = Clock::now();
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                const Window w = event.xcreatewindow.window;
                XSelectInput(display_, w, StructureNotifyMask);
                watched_[w].damage = XDamageCreate(display_, w, XDamageReportRawRectangles);
            } else if (event.type == MapNotify && !window && watched_.count(event.xmap.window)) {
                const Window w = event.xmap.window;
                if (isOurs(w, child.pid)) {
                    window = w;
                    mapped = now;
                    XWindowAttributes attributes;
                    if (XGetWindowAttributes(display_, w, &attributes)) {
                        width = attributes.width;
                        height = attributes.height;
                    }
                }
            } else if (event.type == ConfigureNotify && event.xconfigure.window == window && window) {
                width = event.xconfigure.width;
                height = event.xconfigure.height;
            } else if (event.type == damageEvent_ + XDamageNotify) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                if (damage.drawable != window || !window)
                    continue;
                XRectangle area{damage.area.x, damage.area.y, damage.area.width, damage.area.height};
                XUnionRectWithRegion(&area, drawn, drawn);
                if (width > 0 && XRectInRegion(drawn, 0, 0, unsigned(width), unsigned(height)) == RectangleIn)
                    result = Launch{Milliseconds(now - start), Milliseconds(now - *mapped), Milliseconds(*mapped - start)};
            }
        }
        XDestroyRegion(drawn);
        return result;
    }

    bool isOurs(Window w, pid_t pid)
    {
        Watched &watched = watched_[w];
        if (!watched.checked) {
            watched.checked = true;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(display_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                                   &data) == Success && data) {
                watched.ours = format == 32 && count == 1 && pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
                XFree(data);
            }
        }
        return watched.ours;
    }

    void forgetWindows()
    {
        for (const auto &[w, watched] : watched_) {
            (void)w;
            if (watched.damage)
                XDamageDestroy(display_, watched.damage);
        }
        watched_.clear();
        XSync(display_, False);
        drain();
    }

    void drain()
    {
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
    }

    Display *display_ = nullptr;
    int damageEvent_ = 0;
    Atom pidAtom_ = 0;
    std::map<Window, Watched> watched_;
};

// ---- Wayland ----

// libwayland's log of a request: "[<time>] [{queue}]  -> interface@id.request(arguments)";
// releases from 1.23 on write "#" for "@".
const std::regex kXdgSurfaceRequest(R"(-> xdg_wm_base[@#]\d+\.get_xdg_surface\(new id xdg_surface[@#]\d+, wl_surface[@#](\d+)\))");
const std::regex kAttachRequest(R"(-> wl_surface[@#](\d+)\.attach\((\S+),)");
const std::regex kCommitRequest(R"(-> wl_surface[@#](\d+)\.commit\(\))");

std::optional<Launch> LaunchOnWayland(const Command &program)
{
    const auto start = Clock::now();
    Child child = Spawn(program, EnvironmentWith({"QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=client"}), true);
    if (child.pid <= 0)
        return std::nullopt;
    const auto deadline = start + kLaunchDeadline;
    std::vector<pollfd> fds{{child.stderrPipe, POLLIN, 0}};
    std::string pending;
    std::string toplevel;   // the window's wl_surface id
    bool bufferAttached = false;
    std::optional<Launch> result;
    char buffer[65536];
    while (!result && WaitReadable(fds, deadline)) {
        const ssize_t n = read(child.stderrPipe, buffer, sizeof buffer);
        if (n <= 0)
            break;
        const auto now = Clock::now();
        pending.append(buffer, size_t(n));
        size_t end;
        while (!result && (end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            std::smatch m;
            if (toplevel.empty() && std::regex_search(line, m, kXdgSurfaceRequest))
                toplevel = m[1];
            else if (!toplevel.empty() && std::regex_search(line, m, kAttachRequest) && m[1] == toplevel)
                bufferAttached = m[2] != "nil";
            else if (bufferAttached && std::regex_search(line, m, kCommitRequest) && m[1] == toplevel)
                result = Launch{Milliseconds(now - start)};
        }
    }
    End(child);
    return result;
}

// Sleeps until the compositor's socket ($XDG_RUNTIME_DIR/$WAYLAND_DISPLAY)
// exists; false at the deadline.
bool AwaitWaylandSocket()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if (!runtime || !name)
        return false;
    const std::string path = std::string(runtime) + "/" + name;
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, runtime, IN_CREATE | IN_MOVED_TO) < 0)
        return false;
    const auto deadline = Clock::now() + kLaunchDeadline;
    std::vector<pollfd> fds{{watch, POLLIN, 0}};
    struct stat st;
    bool there = false;
    while (!(there = stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) && WaitReadable(fds, deadline)) {
        char events[4096];
        if (read(watch, events, sizeof events) < 0)
            break;
    }
    close(watch);
    return there;
}

// ---- figures ----

struct Figures {
    std::vector<double> toPicture;
    std::vector<double> toMapped;
    std::vector<double> mappedToPicture;
    int failed = 0;
};

double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t below = size_t(std::floor(at));
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

void Print(const char *name, const Figures &f, double stallMs)
{
    std::printf("%-8s exec to first whole picture: median %6.1f ms, 10-90 %% %6.1f-%6.1f ms, min %6.1f, max %6.1f "
                "(%zu launches, %d failed)\n",
                name, Quantile(f.toPicture, 0.5), Quantile(f.toPicture, 0.1), Quantile(f.toPicture, 0.9),
                Quantile(f.toPicture, 0), Quantile(f.toPicture, 1), f.toPicture.size(), f.failed);
    if (!f.mappedToPicture.empty()) {
        const auto stalls = std::count_if(f.mappedToPicture.begin(), f.mappedToPicture.end(),
                                          [stallMs](double ms) { return ms > stallMs; });
        std::printf("%-8s exec to mapping: median %5.1f ms; mapping to first whole picture: median %5.1f ms, max %5.1f "
                    "ms, stalls (over %g ms) %td of %zu\n",
                    name, Quantile(f.toMapped, 0.5), Quantile(f.mappedToPicture, 0.5), Quantile(f.mappedToPicture, 1),
                    stallMs, stalls, f.mappedToPicture.size());
    }
}

std::string Option(int argc, char **argv, const std::string &name, const std::string &fallback)
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return argv[i] + prefix.size();
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string platform = Option(argc, argv, "platform", "x11");
    const std::string game = Option(argc, argv, "program", "");
    const std::string minimal = Option(argc, argv, "minimal", "");
    std::string minimalSize = Option(argc, argv, "minimal-size", "");
    if (minimalSize == "game") {
        const QSize size = hanoi::Tfhano::clientSize();
        minimalSize = std::to_string(size.width()) + "x" + std::to_string(size.height());
    }
    const int launches = std::atoi(Option(argc, argv, "launches", "200").c_str());
    const int warmup = std::atoi(Option(argc, argv, "warmup", "5").c_str());
    const double stallMs = std::atof(Option(argc, argv, "stall-ms", "20").c_str());
    if (game.empty() || minimal.empty() || (platform != "x11" && platform != "wayland")) {
        std::fprintf(stderr, "usage: %s --platform=x11|wayland --program=PATH --minimal=PATH [--launches=N] "
                             "[--warmup=N] [--stall-ms=MS]\n", argv[0]);
        return 2;
    }
    bool waitForDesktop = true;
    for (int i = 1; i < argc; ++i)
        waitForDesktop = waitForDesktop && std::strcmp(argv[i], "--no-window-manager") != 0;
    X11Launcher x11;
    if (platform == "x11" && !x11.open(waitForDesktop)) {
        std::fprintf(stderr, "%s: no X display with the DAMAGE extension and a window manager\n", argv[0]);
        return 1;
    }
    if (platform == "wayland" && !AwaitWaylandSocket()) {
        std::fprintf(stderr, "%s: no Wayland compositor at $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY\n", argv[0]);
        return 1;
    }
    auto once = [&](const Command &program) {
        return platform == "x11" ? x11.launch(program) : LaunchOnWayland(program);
    };
    const Command programs[2] = {{game, {}},
                                 {minimal, minimalSize.empty() ? std::vector<std::string>{} : std::vector{minimalSize}}};
    // Warm: the programs' files in the page cache, the fonts' caches made.
    for (int i = 0; i < warmup; ++i) {
        once(programs[0]);
        once(programs[1]);
    }
    Figures figures[2];
    for (int i = 0; i < 2 * launches; ++i) {
        const int which = i % 2;
        const std::optional<Launch> launch = once(programs[which]);
        if (!launch) {
            ++figures[which].failed;
            continue;
        }
        figures[which].toPicture.push_back(launch->toPictureMs);
        if (!std::isnan(launch->mappedToPictureMs)) {
            figures[which].mappedToPicture.push_back(launch->mappedToPictureMs);
            figures[which].toMapped.push_back(launch->toMappedMs);
        }
    }
    std::printf("Start-up on %s, %d warm launches each, alternating%s%s:\n", platform.c_str(), launches,
                minimalSize.empty() ? "" : "; the minimal window at ", minimalSize.c_str());
    Print("game", figures[0], stallMs);
    Print("minimal", figures[1], stallMs);
    std::printf("game / minimal (medians): %.3f\n",
                Quantile(figures[0].toPicture, 0.5) / Quantile(figures[1].toPicture, 0.5));
    return figures[0].failed + figures[1].failed ? 1 : 0;
}
