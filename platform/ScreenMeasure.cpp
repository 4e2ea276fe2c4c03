// The platform Qt will take, the scale Qt gives each screen, and the
// screen a new window opens on, as Qt Gui decides them (qguiapplication.cpp,
// qhighdpiscaling.cpp, qscreen.cpp of Qt 6.4.2, 6.8.2 and 6.11.2), over the
// screens the display describes (NativeScreens.h).
#include "platform/ScreenMeasure.h"

#include "platform/NativeScreens.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr const char *kXcbFontDpiSetting =
    "the desktop's font resolution Xft.dpi (an X resource, or the desktop's XSETTINGS)";
constexpr const char *kOtherFontDpiSetting = "the screen's font resolution";

// Qt's default platform on Linux (QT_QPA_DEFAULT_PLATFORM of Qt's build;
// Debian's builds keep it).
constexpr const char *kDefaultPlatform = "xcb";

// The value of a Qt option in the arguments ("-name value" or "--name
// value"), the last one given; null where there is none.
QByteArray OptionValue(int argc, char **argv, const char *name)
{
    QByteArray value;
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-')
            continue;
        if (arg[1] == '-')
            ++arg;
        if (std::strcmp(arg + 1, name) == 0)
            value = argv[++i];
    }
    return value;
}

// The platforms Qt tries, in its order: the one an argument (-platform) or
// QT_QPA_PLATFORM names, else Wayland where the session or WAYLAND_DISPLAY
// says so, then X11.
QList<QByteArray> PlatformOrder(int argc, char **argv)
{
    QByteArray named = OptionValue(argc, argv, "platform");
    if (named.isNull())
        named = qgetenv("QT_QPA_PLATFORM");
    if (!named.isEmpty())
        return named.split(';');
    QList<QByteArray> order{kDefaultPlatform};
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        order.prepend("wayland");
    return order;
}

// Whether a platform plugin of that key is installed where Qt looks for
// one (read from the plugins' metadata, without loading them).
bool HasPlatformPlugin(const QByteArray &key)
{
    QStringList folders = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(path + QStringLiteral("/platforms"));
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    const QString wanted = QString::fromLatin1(key);
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonArray keys = QPluginLoader(dir.filePath(file))
                                        .metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const QJsonValue &k : keys)
                if (k.toString().compare(wanted, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

// The desktop of the first platform in Qt's order whose plugin is there
// and reaches its display, and whether it is X11's; none where that
// platform is not one measured here.
std::optional<std::pair<NativeDesktop, bool>> ReadDesktop(int argc, char **argv)
{
    const QList<QByteArray> order = PlatformOrder(argc, argv);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QByteArray name = order[i].split(':').constFirst();
        const bool x11 = name == "xcb";
        if (!x11 && !name.startsWith("wayland"))
            return std::nullopt; // offscreen, vnc, eglfs...: not measured
        // Qt takes the next platform where this one's plugin is missing;
        // the last one it must take or end.
        if (i + 1 < order.size() && !HasPlatformPlugin(name))
            continue;
        std::optional<NativeDesktop> desktop = x11 ? ReadXcbDesktop(OptionValue(argc, argv, "display")) : ReadWaylandDesktop();
        if (desktop)
            return std::make_pair(std::move(*desktop), x11);
    }
    return std::nullopt;
}

// Qt's high-DPI settings from the environment (QHighDpiScaling::
// initHighDpiScaling), as far as this repeats them.
struct HighDpiSettings {
    double globalFactor = 1;         // QT_SCALE_FACTOR
    bool platformDpi = true;         // QT_ENABLE_HIGHDPI_SCALING not 0
    bool physicalDpi = false;        // QT_USE_PHYSICAL_DPI
    QByteArray roundingPolicy;       // QT_SCALE_FACTOR_ROUNDING_POLICY (PassThrough where unset)
    QByteArray adjustmentPolicy;     // QT_DPI_ADJUSTMENT_POLICY
    int fontDpi = 0;                 // QT_FONT_DPI, where a whole number above 0
};

std::optional<HighDpiSettings> ReadHighDpiSettings()
{
    // Per-screen factors by name or position: not repeated here.
    if (qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS"))
        return std::nullopt;
    HighDpiSettings s;
    bool ok = false;
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        if (ok)
            s.globalFactor = factor;
    }
    const int enable = qEnvironmentVariableIntValue("QT_ENABLE_HIGHDPI_SCALING", &ok);
    s.platformDpi = !ok || enable > 0;
    const int physical = qEnvironmentVariableIntValue("QT_USE_PHYSICAL_DPI", &ok);
    s.physicalDpi = ok && physical > 0;
    s.roundingPolicy = qgetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
    s.adjustmentPolicy = qgetenv("QT_DPI_ADJUSTMENT_POLICY");
    s.fontDpi = std::max(0, qEnvironmentVariableIntValue("QT_FONT_DPI"));
    return s;
}

// QHighDpiScaling::roundScaleFactor: the policy's rounding, never below 1.
double RoundScaleFactor(double raw, const QByteArray &policy)
{
    double rounded = raw;
    if (policy.compare("Round", Qt::CaseInsensitive) == 0)
        rounded = qRound(raw);
    else if (policy.compare("Ceil", Qt::CaseInsensitive) == 0)
        rounded = std::ceil(raw);
    else if (policy.compare("Floor", Qt::CaseInsensitive) == 0)
        rounded = std::floor(raw);
    else if (policy.compare("RoundPreferFloor", Qt::CaseInsensitive) == 0)
        rounded = raw - std::floor(raw) < 0.75 ? std::floor(raw) : std::ceil(raw);
    return std::max(rounded, 1.0);
}

// QHighDpiScaling::rawScaleFactor: the screen's resolution over Qt's base
// of 96 dpi, the font resolution QT_FONT_DPI where set.
double RawScaleFactor(const NativeScreen &screen, const HighDpiSettings &s)
{
    if (s.physicalDpi) {
        const QSizeF size(screen.geometry.size());
        const double dpi = (size.height() / screen.physicalSize.height() + size.width() / screen.physicalSize.width())
            * (25.4 * 0.5);
        return qRound(dpi) / 96.0;
    }
    return (s.fontDpi > 0 ? s.fontDpi : screen.logicalDpi) / 96.0;
}

// The screen's own factor (QHighDpiScaling::screenSubfactor).
double ScreenFactor(const NativeScreen &screen, const HighDpiSettings &s)
{
    return s.platformDpi ? RoundScaleFactor(RawScaleFactor(screen, s), s.roundingPolicy) : 1.0;
}

// The logical resolution QScreen gives (QScreen::logicalDotsPerInch, and
// QHighDpiScaling::logicalDpi where scaling is active).
double LogicalDpi(const NativeScreen &screen, const HighDpiSettings &s, bool scalingActive)
{
    const double platformDpi = s.fontDpi > 0 ? s.fontDpi : screen.logicalDpi;
    if (!scalingActive || !s.platformDpi)
        return platformDpi / (scalingActive ? ScreenFactor(screen, s) : 1.0);
    const double raw = RawScaleFactor(screen, s);
    const double adjustment = raw / RoundScaleFactor(raw, s.roundingPolicy);
    if (s.adjustmentPolicy.compare("DontAdjustDpi", Qt::CaseInsensitive) == 0
        || (s.adjustmentPolicy.compare("AdjustUpOnly", Qt::CaseInsensitive) == 0 && adjustment < 1))
        return 96;
    return 96 * adjustment;
}

} // namespace

std::optional<ScreenFigures> MeasureScreenForNewWindow(int argc, char **argv)
{
    const std::optional<HighDpiSettings> settings = ReadHighDpiSettings();
    if (!settings)
        return std::nullopt;
    std::optional<std::pair<NativeDesktop, bool>> read = ReadDesktop(argc, argv);
    if (!read || read->first.screens.isEmpty())
        return std::nullopt;
    const NativeDesktop &desktop = read->first;
    const bool x11 = read->second;

    // Scaling is active where the program's factor or any screen's own is
    // not 1; then each screen's factor is the program's times its own.
    bool active = !qFuzzyCompare(settings->globalFactor, 1.0);
    for (const NativeScreen &screen : desktop.screens)
        active = active || (settings->platformDpi && !qFuzzyCompare(ScreenFactor(screen, *settings), 1.0));
    auto factorOf = [&](const NativeScreen &screen) {
        return active ? settings->globalFactor * ScreenFactor(screen, *settings) : 1.0;
    };
    // QScreen's geometry: the platform's, its size (not its place) scaled.
    auto logicalGeometry = [&](const NativeScreen &screen) {
        return QRect(screen.geometry.topLeft(), screen.geometry.size() * (1.0 / factorOf(screen)));
    };

    // The screen a new window opens on (startup::ScreenForNewWindow): the
    // one under the pointer, else the primary. QCursor::pos maps the
    // pointer to logical pixels on the screen whose platform geometry holds
    // it; QGuiApplication::screenAt finds the first screen whose logical
    // geometry holds that.
    const NativeScreen *chosen = &desktop.screens.front();
    const auto holding = std::find_if(desktop.screens.cbegin(), desktop.screens.cend(), [&](const NativeScreen &s) {
        return s.geometry.contains(desktop.pointer);
    });
    QPoint pointer = desktop.pointer;
    if (holding != desktop.screens.cend()) {
        const QPoint origin = holding->geometry.topLeft();
        pointer = (desktop.pointer - origin) * (1.0 / factorOf(*holding)) + origin;
    }
    for (const NativeScreen &screen : desktop.screens)
        if (logicalGeometry(screen).contains(pointer)) {
            chosen = &screen;
            break;
        }

    const double factor = factorOf(*chosen);
    ScreenFigures figures;
    figures.name = chosen->name;
    figures.availableSize = chosen->available.size() * (1.0 / factor);
    figures.devicePixelRatio = chosen->devicePixelRatio * factor;
    figures.logicalDotsPerInch = LogicalDpi(*chosen, *settings, active);
    figures.availableLeavesOutPanels = x11;
    figures.fontDpiSetting = x11 ? kXcbFontDpiSetting : kOtherFontDpiSetting;
    figures.connection = desktop.connection;
    return figures;
}

ScreenFigures FiguresOf(const QScreen &screen)
{
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    return {screen.name(),
            screen.availableGeometry().size(),
            screen.devicePixelRatio(),
            screen.logicalDotsPerInch(),
            x11,
            x11 ? kXcbFontDpiSetting : kOtherFontDpiSetting,
            {}};
}

} // namespace platform
