// The screen the program measures before its application object exists
// (platform/ScreenMeasure) against what Qt's QScreen gives once one exists,
// on X desktops of the kinds people have: desktop resolutions from the X
// resources and from XSETTINGS, a work area, monitors side by side with the
// pointer on each, and the variables with which a user scales Qt. The
// measurement repeats Qt's own rules; where a Qt release computes a figure
// otherwise, these fail, naming both figures (screen_measure_check prints
// them).
#include "Desktop.h"
#include "../support/NamedCases.h"
#include "ScreenMeasureX.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace realwindow {
namespace {

struct Monitor {
    const char *name;
    QRect geometry;
    const char *output; // the RandR output it shows, or "none"
};

// Named as a case is (NamedCase) but initialised by designators, which a
// base class would not allow.
struct DesktopCase {
    const char *name;
    int resourceDpi = 96;        // Xft.dpi as an X resource
    int settingsDpi = 0;         // Xft/DPI of the desktop's XSETTINGS, in dpi (none where 0)
    std::vector<Monitor> monitors = {}; // set with xrandr; the X screen's own monitor where none
    QRect workArea = {};         // _NET_WORKAREA, where set
    QPoint pointer{100, 100};
    std::vector<std::pair<const char *, const char *>> environment = {};
    const char *screen = nullptr; // the name of the screen the window opens on, where it matters
};

void PrintTo(const DesktopCase &c, std::ostream *os) { *os << c.name; }

// Two monitors side by side, the primary on the left (as TwoMonitors).
const std::vector<Monitor> kTwoMonitors{{"right", QRect(2560, 0, 1280, 1024), "none"},
                                        {"left", QRect(0, 0, 2560, 1600), "screen"}};

QString MonitorText(const QRect &m)
{
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(m.width())
        .arg(m.width() * 254 / 960)
        .arg(m.height())
        .arg(m.height() * 254 / 960)
        .arg(m.x())
        .arg(m.y());
}

class ScreenMeasure : public testing::TestWithParam<DesktopCase> {
protected:
    void TearDown() override
    {
        for (const Monitor &m : GetParam().monitors)
            RunTool(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QString::fromLatin1(m.name)});
        SetXResource("Xft.dpi", "96");
    }
};

TEST_P(ScreenMeasure, EqualsWhatQtsScreenGives)
{
    const DesktopCase &c = GetParam();
    ASSERT_TRUE(SetXResource("Xft.dpi", QByteArray::number(c.resourceDpi)).isEmpty());
    for (const Monitor &m : c.monitors) {
        const QStringList arguments{QStringLiteral("--setmonitor"), QString::fromLatin1(m.name),
                                    MonitorText(m.geometry), QString::fromLatin1(m.output)};
        const ToolResult set = RunTool(QStringLiteral("xrandr"), arguments);
        ASSERT_TRUE(set.ok()) << set.describe(QStringLiteral("xrandr"), arguments).toStdString();
    }
    if (!c.monitors.empty()) {
        const QStringList arguments{QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--primary")};
        ASSERT_TRUE(RunTool(QStringLiteral("xrandr"), arguments).ok());
    }
    std::optional<XSettingsManager> settings;
    if (c.settingsDpi) {
        settings.emplace(c.settingsDpi * 1024);
        ASSERT_TRUE(settings->owning()) << "no XSETTINGS manager";
    }
    std::optional<WorkArea> workArea;
    if (!c.workArea.isNull())
        workArea.emplace(c.workArea);
    ASSERT_TRUE(MovePointer(c.pointer).isEmpty());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_SCALE_FACTOR", "QT_FONT_DPI"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const auto &[name, value] : c.environment)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess check;
    check.setProcessEnvironment(env);
    check.start(QStringLiteral(HANOI_SCREEN_MEASURE_CHECK), {});
    ASSERT_TRUE(check.waitForFinished(kDeadlineMs)) << "screen_measure_check did not end";
    const QString out = QString::fromLocal8Bit(check.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(check.readAllStandardError());
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(check.exitCode(), 0) << "the measurement and Qt differ (1) or nothing was measured (2):\n"
                                   << out.toStdString() << err.toStdString();
    if (c.screen) {
        EXPECT_TRUE(out.contains(QStringLiteral("measured: name=%1 ").arg(QString::fromLatin1(c.screen))))
            << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ScreenMeasure,
    testing::Values(
        DesktopCase{.name = "AtTheDefaultResolution"},
        DesktopCase{.name = "AtXftDpi144", .resourceDpi = 144},
        DesktopCase{.name = "AtXftDpi192WithAScaleFactor", .resourceDpi = 192, .environment = {{"QT_SCALE_FACTOR", "0.75"}}},
        DesktopCase{.name = "AtXftDpi5", .resourceDpi = 5},
        DesktopCase{.name = "AtAFractionalFactor", .environment = {{"QT_SCALE_FACTOR", "1.3333"}}},
        DesktopCase{.name = "FontDpiOverTheDesktops", .resourceDpi = 192, .environment = {{"QT_FONT_DPI", "30"}}},
        DesktopCase{.name = "XSettingsOverTheResource", .resourceDpi = 192, .settingsDpi = 120},
        DesktopCase{.name = "XSettingsAtFiveDpi", .settingsDpi = 5},
        DesktopCase{.name = "WorkAreaOfOneMonitor", .resourceDpi = 144, .workArea = QRect(0, 40, 3840, 1520)},
        DesktopCase{.name = "PhysicalDpi", .environment = {{"QT_USE_PHYSICAL_DPI", "1"}}},
        DesktopCase{.name = "HighDpiScalingOff", .resourceDpi = 192, .environment = {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}},
        DesktopCase{.name = "RoundedScale", .resourceDpi = 144, .environment = {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}}},
        DesktopCase{.name = "DpiNotAdjusted",
                    .resourceDpi = 144,
                    .environment = {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Floor"}, {"QT_DPI_ADJUSTMENT_POLICY", "DontAdjustDpi"}}},
        DesktopCase{.name = "PointerOnThePrimaryMonitor", .resourceDpi = 192, .monitors = kTwoMonitors, .pointer = {1280, 800}, .screen = "left"},
        DesktopCase{.name = "PointerOnTheOtherMonitor", .resourceDpi = 192, .monitors = kTwoMonitors, .pointer = {3200, 500}, .screen = "right"},
        DesktopCase{.name = "PointerOnNoMonitor", .monitors = kTwoMonitors, .pointer = {3200, 1300}, .screen = "left"},
        DesktopCase{.name = "WorkAreaOfTwoMonitors",
                    .monitors = kTwoMonitors,
                    .workArea = QRect(0, 40, 3840, 1560),
                    .pointer = {3200, 500},
                    .screen = "right"},
        DesktopCase{.name = "WorkAreaReliedOn",
                    .monitors = kTwoMonitors,
                    .workArea = QRect(0, 40, 3840, 1560),
                    .pointer = {3200, 500},
                    .environment = {{"QT_RELY_ON_NET_WORKAREA_ATOM", "1"}},
                    .screen = "right"}),
    hanoi::test::CaseName);

} // namespace
} // namespace realwindow
