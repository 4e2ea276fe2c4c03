#include "platform/Startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int kMinimumDepth = 15;

// Qt multiplies the desktop's scale by this factor of the environment.
constexpr const char *kScaleFactorVariable = "QT_SCALE_FACTOR";
// Set for the program started again at a scale that fits: to "window" when
// it fits the client area, to "frame" when it fits the framed window, so
// that it does not start itself again for the same reason.
constexpr const char *kRefittedVariable = "HANOI_SCALED_TO_FIT";
constexpr const char *kFittedWindow = "window";
constexpr const char *kFittedFrame = "frame";

// The arguments the program was started with.
std::vector<std::string> &StartArguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

// Starts the program again with the screen's scale made `fit`, its
// environment's marker set to `reason`.
void StartAgainAt(double fit, double scale, const QByteArray &reason)
{
    const std::vector<std::string> &arguments = StartArguments();
    if (arguments.empty())
        return;
    // The desktop's own scale stays; the factor takes the rest.
    bool set = false;
    double factor = qEnvironmentVariable(kScaleFactorVariable).toDouble(&set);
    if (!set || factor <= 0.0)
        factor = 1.0;
    const double desktopScale = scale / factor;
    const QByteArray previousFactor = qgetenv(kScaleFactorVariable);
    qputenv(kScaleFactorVariable, QByteArray::number(fit / desktopScale, 'g', 17));
    qputenv(kRefittedVariable, reason);

    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());

    // Not started again: go on at the screen's scale.
    std::fprintf(stderr, "%s: cannot start again at a scale that fits the screen\n", arguments.front().c_str());
    if (set)
        qputenv(kScaleFactorVariable, previousFactor);
    else
        qunsetenv(kScaleFactorVariable);
    qunsetenv(kRefittedVariable);
}

} // namespace

void PrepareApplication()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void AllowStartAgainToFit(int argc, char **argv)
{
    // The application object takes Qt's own arguments out of argv; a start
    // at another scale needs them all.
    StartArguments().assign(argv, argv + argc);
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

double LargestScaleThatFits(QSize logicalSize, QSizeF area)
{
    if (logicalSize.isEmpty())
        return 1.0;
    return std::max(1.0, std::min(area.width() / logicalSize.width(), area.height() / logicalSize.height()));
}

void FitScaleToScreen(QSize logicalSize)
{
    if (qEnvironmentVariableIsSet(kRefittedVariable))
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const double scale = screen->devicePixelRatio();
    if (scale <= 1.0 || (available.width() >= logicalSize.width() && available.height() >= logicalSize.height()))
        return;
    const double fit = LargestScaleThatFits(logicalSize, QSizeF(available.size()) * scale);
    if (fit < scale)
        StartAgainAt(fit, scale, kFittedWindow);
}

void FitFramedWindowToScreen(const QWindow &window)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return;
    const double scale = window.devicePixelRatio();
    if (scale <= 1.0 || qgetenv(kRefittedVariable) == kFittedFrame)
        return;
    const QMargins margins = window.frameMargins();
    const QSizeF frame = QSizeF(margins.left() + margins.right(), margins.top() + margins.bottom()) * scale;
    const QSizeF available = QSizeF(screen->availableGeometry().size()) * scale;
    const QSizeF outer = QSizeF(window.size()) * scale + frame;
    if (outer.width() <= available.width() + 0.5 && outer.height() <= available.height() + 0.5)
        return;
    const double fit = LargestScaleThatFits(window.size(), available - frame);
    if (fit < scale)
        StartAgainAt(fit, scale, kFittedFrame);
}

} // namespace platform
