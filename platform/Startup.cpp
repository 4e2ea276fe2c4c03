// The start-up choices: the scale factor Qt is given, the screen measured
// by a short-lived application object, the startup id handed on.
#include "platform/Startup.h"

#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <dlfcn.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int kMinimumDepth = 15;

// Qt multiplies the desktop's scale by this factor of the environment.
constexpr const char *kScaleFactorVariable = "QT_SCALE_FACTOR";
// The startup notification's id, which a launcher sets and Qt's X11 plugin
// takes out of the environment when it connects.
constexpr const char *kStartupIdVariable = "DESKTOP_STARTUP_ID";
// The font resolution Qt gives every screen in place of its own. Qt reads
// it once a process, when its first application object makes its screens:
// set or unset after that, it changes nothing.
constexpr const char *kFontDpiVariable = "QT_FONT_DPI";

// The environment's scale factor as Qt reads it; none where it is not set
// (or empty), or is no finite number of at least the smallest usable
// factor (kSmallestUsableScaleFactor: smaller ones, down to those that
// leave the window a few pixels wide, are as unusable as a negative one),
// which is dropped with a warning.
std::optional<double> UsableScaleFactor(const char *program)
{
    const QString text = qEnvironmentVariable(kScaleFactorVariable);
    if (text.isEmpty())
        return std::nullopt;
    bool number = false;
    const double factor = text.toDouble(&number);
    if (number && std::isfinite(factor) && factor >= kSmallestUsableScaleFactor)
        return factor;
    std::fprintf(stderr, "%s: ignoring %s=%s, which is no finite number of at least %g\n", program,
                 kScaleFactorVariable, qPrintable(text), kSmallestUsableScaleFactor);
    qunsetenv(kScaleFactorVariable);
    return std::nullopt;
}

// Drops a QT_FONT_DPI at which the controls are unusable, with a warning,
// before Qt reads it: the window then comes at the font resolution and
// scale of the desktop, as without it. Qt takes the variable where it is a
// whole number above 0 (as qEnvironmentVariableIntValue reads it) and
// leaves it alone otherwise, and so does this.
void DropUnusableFontDpi(const char *program)
{
    bool number = false;
    const int dpi = qEnvironmentVariableIntValue(kFontDpiVariable, &number);
    if (!number || dpi <= 0 || IsUsableFontDpi(dpi))
        return;
    std::fprintf(stderr, "%s: ignoring %s=%s, a font resolution below %g dpi, at which the controls are unusable\n",
                 program, kFontDpiVariable, qgetenv(kFontDpiVariable).constData(), kSmallestUsableFontDpi);
    qunsetenv(kFontDpiVariable);
}

// While the first application object connects to the display: Qt ends the
// program with abort() (and a core dump) when no platform plugin can
// connect, after warnings that name plugins. Here that becomes one line
// that says what is missing and how to start the game, and exit status 1.
// The warnings of a connection that succeeds in the end (a Wayland plugin
// missing, X taken instead) are passed on once it has.
class DisplayConnectionGuard {
public:
    explicit DisplayConnectionGuard(const char *program)
    {
        program_ = program;
        previous_ = qInstallMessageHandler(&DisplayConnectionGuard::handle);
    }
    ~DisplayConnectionGuard()
    {
        qInstallMessageHandler(previous_);
        for (const HeldMessage &m : held_) {
            const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
            if (previous_)
                previous_(m.type, context, m.text);
            else
                std::fprintf(stderr, "%s\n", qPrintable(m.text));
        }
        held_.clear();
    }
    DisplayConnectionGuard(const DisplayConnectionGuard &) = delete;
    DisplayConnectionGuard &operator=(const DisplayConnectionGuard &) = delete;

private:
    struct HeldMessage {
        QtMsgType type;
        std::string category;
        QString text;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type != QtFatalMsg) {
            held_.push_back({type, context.category ? context.category : "default", text});
            return;
        }
        std::fprintf(stderr,
                     "%s: no display to show the window on; start the game from a desktop session, "
                     "or with DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) naming a display you may use\n",
                     program_);
        std::fflush(stderr);
        std::_Exit(1);
    }

    static inline const char *program_ = "";
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<HeldMessage> held_;
};

// A connection of the program's own to the X server, from before the
// measuring application object leaves until the program's own one has
// connected. An X server resets itself, or ends, when its last client
// leaves: on a display that runs the game alone (startx or xinit with the
// game, a kiosk) the measuring object was that client, and the application
// object made next found no display and Qt aborted. libxcb is reached
// through the symbols Qt loaded (Qt Gui links it); where they are missing
// nothing is held.
class DisplayHold {
public:
    static void begin(int argc, char **argv)
    {
        const Xcb &xcb = functions();
        if (held_ || !xcb.connect || !xcb.hasError || !xcb.disconnect)
            return;
        const QByteArray name = DisplayName(argc, argv);
        held_ = xcb.connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
        if (held_ && xcb.hasError(held_)) {
            xcb.disconnect(held_);
            held_ = nullptr;
        }
    }
    static void end()
    {
        if (held_)
            functions().disconnect(held_);
        held_ = nullptr;
    }

private:
    struct Connection; // libxcb's xcb_connection_t
    struct Xcb {
        Connection *(*connect)(const char *display, int *screen) = nullptr;
        int (*hasError)(Connection *) = nullptr;
        void (*disconnect)(Connection *) = nullptr;
    };
    static const Xcb &functions()
    {
        static const Xcb found = [] {
            Xcb x;
            x.connect = reinterpret_cast<Connection *(*)(const char *, int *)>(dlsym(RTLD_DEFAULT, "xcb_connect"));
            x.hasError = reinterpret_cast<int (*)(Connection *)>(dlsym(RTLD_DEFAULT, "xcb_connection_has_error"));
            x.disconnect = reinterpret_cast<void (*)(Connection *)>(dlsym(RTLD_DEFAULT, "xcb_disconnect"));
            return x;
        }();
        return found;
    }
    // The display Qt's X11 plugin connects to: the one its -display option
    // names, else DISPLAY.
    static QByteArray DisplayName(int argc, char **argv)
    {
        for (int i = 1; i + 1 < argc; ++i)
            if (qstrcmp(argv[i], "-display") == 0 || qstrcmp(argv[i], "--display") == 0)
                return argv[i + 1];
        return qgetenv("DISPLAY");
    }

    static inline Connection *held_ = nullptr;
};

// The screen the window will open on, as the fit sees it, its name, and
// its font resolution as Qt's fonts and style take it (QT_FONT_DPI, else
// the desktop's setting, divided by the desktop's scale where it is above
// 1), and what sets that resolution, for a warning.
struct MeasuredScreen {
    QString name;
    FitScreen screen;
    double fontDpi = 96;
    const char *fontDpiSetting = "";
};

// Measures the screen with an application object that lives only as long as
// this call. Qt removes its own options from the arguments it is given, so
// it gets a copy.
std::optional<MeasuredScreen> MeasureScreen(int argc, char **argv, double factor)
{
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    std::unique_ptr<QGuiApplication> probe;
    {
        const DisplayConnectionGuard guard(argc > 0 ? argv[0] : "");
        probe = std::make_unique<QGuiApplication>(count, arguments.data());
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        DisplayHold::begin(argc, argv);
    const QScreen *screen = ScreenForNewWindow();
    if (!screen)
        return std::nullopt;
    const double scale = screen->devicePixelRatio();
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return MeasuredScreen{screen->name(),
                          {QSizeF(screen->availableGeometry().size()) * scale, scale, scale / factor,
                           !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))},
                          screen->logicalDotsPerInch(),
                          x11 ? "the desktop's font resolution Xft.dpi (an X resource, or the desktop's XSETTINGS)"
                              : "the screen's font resolution"};
}

} // namespace

void PrepareApplication()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString ChooseWindowScale(int argc, char **argv, QSize logicalSize)
{
    const char *program = argc > 0 ? argv[0] : "";
    const std::optional<double> factor = UsableScaleFactor(program);
    DropUnusableFontDpi(program);
    const QByteArray startupId = qgetenv(kStartupIdVariable);
    const std::optional<MeasuredScreen> measured = MeasureScreen(argc, argv, factor.value_or(1.0));
    if (!startupId.isEmpty())
        qputenv(kStartupIdVariable, startupId);
    if (!measured)
        return {};
    // Qt's scale for a desktop's font resolution below 96 dpi is 1, so
    // only the fonts and the style follow it: at 96 dpi they are as at 1.
    if (!IsUsableFontDpi(measured->fontDpi)) {
        std::fprintf(stderr,
                     "%s: ignoring %s of %g dpi, below %g dpi, at which the controls are unusable; "
                     "the window is drawn as at 96 dpi\n",
                     program, measured->fontDpiSetting, measured->fontDpi, kSmallestUsableFontDpi);
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    }
    const FitScreen &screen = measured->screen;
    const double fit = ScaleThatFits(logicalSize, screen);
    if (fit > screen.scale)
        std::fprintf(stderr, "%s: Qt %s draws no window below scale %g: the window comes at %g, not at %g\n",
                     program, qVersion(), kSmallestDrawnScale, fit, screen.scale);
    if (fit != screen.scale)
        qputenv(kScaleFactorVariable, QByteArray::number(fit / screen.desktopScale, 'g', 17));
    return measured->name;
}

void EndStartupDisplayHold()
{
    DisplayHold::end();
}

QString UnpaintableScreenReason()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("no screen to show the window on");
    if (screen->depth() < kMinimumDepth)
        return QStringLiteral("the screen has %1 bits per pixel; the game needs at least %2")
            .arg(screen->depth())
            .arg(kMinimumDepth);
    return {};
}

} // namespace platform
