#include "platform/Startup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace platform {

namespace {

constexpr int kMinimumDepth = 15;

// Qt multiplies the desktop's scale by this factor of the environment.
constexpr const char *kScaleFactorVariable = "QT_SCALE_FACTOR";
// Set for the program started again at a scale that fits, so that it does
// not start itself once more.
constexpr const char *kRefittedVariable = "HANOI_SCALED_TO_FIT";

} // namespace

void PrepareApplication()
{
    std::signal(SIGXFSZ, SIG_IGN);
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

void FitScaleToScreen(QSize logicalSize, const std::vector<std::string> &arguments)
{
    if (qEnvironmentVariableIsSet(kRefittedVariable)) {
        qunsetenv(kRefittedVariable);
        return;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || arguments.empty())
        return;
    const QRect available = screen->availableGeometry();
    const double scale = screen->devicePixelRatio();
    if (scale <= 1.0 || (available.width() >= logicalSize.width() && available.height() >= logicalSize.height()))
        return;
    const double fit = LargestScaleThatFits(logicalSize, QSizeF(available.size()) * scale);
    if (fit >= scale)
        return;

    // The desktop's own scale stays; the factor takes the rest.
    bool set = false;
    double factor = qEnvironmentVariable(kScaleFactorVariable).toDouble(&set);
    if (!set || factor <= 0.0)
        factor = 1.0;
    const double desktopScale = scale / factor;
    qputenv(kScaleFactorVariable, QByteArray::number(fit / desktopScale, 'g', 17));
    qputenv(kRefittedVariable, "1");

    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    execv("/proc/self/exe", argv.data());

    // Not started again: go on at the screen's scale.
    std::fprintf(stderr, "%s: cannot start again at a scale that fits the screen\n", arguments.front().c_str());
    qunsetenv(kRefittedVariable);
}

} // namespace platform
