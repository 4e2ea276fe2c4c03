// The start-up choices: the scale factor Qt is given for the screen
// measured before the application object exists, and that object made.
#include "startup/Startup.h"

#include "platform/ScreenMeasure.h"
#include "startup/WindowPlacement.h"

#include <QApplication>
#include <QScreen>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace startup {

namespace {

constexpr int kMinimumDepth = 15;

// Qt multiplies the desktop's scale by this factor of the environment.
constexpr const char *kScaleFactorVariable = "QT_SCALE_FACTOR";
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

// While the application object connects to the display: Qt's fatal
// message (no platform plugin could connect) becomes one line and exit
// status 1; every other message is held and passed on once connected.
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

} // namespace

void PrepareApplication()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

StartupScreen ChooseWindowScale(int argc, char **argv, QSize logicalSize)
{
    const char *program = argc > 0 ? argv[0] : "";
    const std::optional<double> factor = UsableScaleFactor(program);
    DropUnusableFontDpi(program);
    const std::optional<platform::ScreenFigures> measured = platform::MeasureScreenForNewWindow(argc, argv);
    if (!measured)
        return {};
    // Qt's scale for a desktop's font resolution below 96 dpi is 1, so
    // only the fonts and the style follow it: at 96 dpi they are as at 1.
    if (!IsUsableFontDpi(measured->logicalDotsPerInch)) {
        std::fprintf(stderr,
                     "%s: ignoring %s of %g dpi, below %g dpi, at which the controls are unusable; "
                     "the window is drawn as at 96 dpi\n",
                     program, measured->fontDpiSetting, measured->logicalDotsPerInch, kSmallestUsableFontDpi);
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    }
    const double scale = measured->devicePixelRatio;
    const FitScreen screen{QSizeF(measured->availableSize) * scale, scale, scale / factor.value_or(1.0),
                           measured->availableLeavesOutPanels};
    const double fit = ScaleThatFits(logicalSize, screen);
    if (fit > screen.scale)
        std::fprintf(stderr, "%s: Qt %s draws no window below scale %g: the window comes at %g, not at %g\n",
                     program, qVersion(), kSmallestDrawnScale, fit, screen.scale);
    if (fit != screen.scale)
        qputenv(kScaleFactorVariable, QByteArray::number(fit / screen.desktopScale, 'g', 17));
    return {measured->name, measured->connection};
}

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv, StartupScreen screen)
{
    std::unique_ptr<QApplication> application;
    {
        const DisplayConnectionGuard guard(argc > 0 ? argv[0] : "");
        application = std::make_unique<QApplication>(argc, argv);
    }
    screen.connection.reset();
    OpenWindowsOn(screen.name);
    return application;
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

} // namespace startup
