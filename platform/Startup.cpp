// The start-up choices: the scale factor Qt is given, the screen measured
// by a short-lived application object, the startup id handed on.
#include "platform/Startup.h"

#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr int kMinimumDepth = 15;

// Qt multiplies the desktop's scale by this factor of the environment.
constexpr const char *kScaleFactorVariable = "QT_SCALE_FACTOR";
// The startup notification's id, which a launcher sets and Qt's X11 plugin
// takes out of the environment when it connects.
constexpr const char *kStartupIdVariable = "DESKTOP_STARTUP_ID";

// The environment's scale factor as Qt reads it; none where it is not set
// (or empty), or is not a finite positive number, which is dropped with a
// warning.
std::optional<double> UsableScaleFactor(const char *program)
{
    const QString text = qEnvironmentVariable(kScaleFactorVariable);
    if (text.isEmpty())
        return std::nullopt;
    bool number = false;
    const double factor = text.toDouble(&number);
    if (number && std::isfinite(factor) && factor > 0.0)
        return factor;
    std::fprintf(stderr, "%s: ignoring %s=%s, which is not a finite positive number\n", program,
                 kScaleFactorVariable, qPrintable(text));
    qunsetenv(kScaleFactorVariable);
    return std::nullopt;
}

// The screen the window will open on, as the fit sees it, and its name.
struct MeasuredScreen {
    QString name;
    FitScreen screen;
};

// Measures the screen with an application object that lives only as long as
// this call. Qt removes its own options from the arguments it is given, so
// it gets a copy.
std::optional<MeasuredScreen> MeasureScreen(int argc, char **argv, double factor)
{
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    const auto probe = std::make_unique<QGuiApplication>(count, arguments.data());
    const QScreen *screen = ScreenForNewWindow();
    if (!screen)
        return std::nullopt;
    const double scale = screen->devicePixelRatio();
    return MeasuredScreen{screen->name(),
                          {QSizeF(screen->availableGeometry().size()) * scale, scale, scale / factor,
                           !QGuiApplication::platformName().startsWith(QLatin1String("wayland"))}};
}

} // namespace

void PrepareApplication()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString ChooseWindowScale(int argc, char **argv, QSize logicalSize)
{
    const std::optional<double> factor = UsableScaleFactor(argc > 0 ? argv[0] : "");
    const QByteArray startupId = qgetenv(kStartupIdVariable);
    const std::optional<MeasuredScreen> measured = MeasureScreen(argc, argv, factor.value_or(1.0));
    if (!startupId.isEmpty())
        qputenv(kStartupIdVariable, startupId);
    if (!measured)
        return {};
    const FitScreen &screen = measured->screen;
    const double fit = ScaleThatFits(logicalSize, screen);
    if (fit != screen.scale)
        qputenv(kScaleFactorVariable, QByteArray::number(fit / screen.desktopScale, 'g', 17));
    return measured->name;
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
