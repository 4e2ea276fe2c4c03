// The screen the program measures before its application object exists
// (platform/ScreenMeasure) against what Qt's QScreen gives once one exists,
// on Wayland: headless weston at output scales 1 and 2, with the variables
// with which a user scales Qt, and headless sway at 1.5, whose output
// scale Qt takes as 2 and whose logical size comes from xdg-output. Each
// case runs screen_measure_check on a compositor of its own.
#include "../support/NamedCases.h"
#include "Desktop.h"
#include "WaylandDesktops.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using realwindow::kDeadlineMs;

struct CompositorCase : hanoi::test::NamedCase {
    const char *compositor; // "weston" or "sway"
    double scale;
    std::vector<std::pair<const char *, const char *>> environment;
};

class ScreenMeasureOnWayland : public testing::TestWithParam<CompositorCase> {};

TEST_P(ScreenMeasureOnWayland, EqualsWhatQtsScreenGives)
{
    const CompositorCase &c = GetParam();
    const QString program = QString::fromLatin1(c.compositor);
    if (program == QLatin1String("sway") && QStringLiteral(HANOI_SWAY).isEmpty())
        GTEST_SKIP() << "no sway (scripts/setup.sh installs it)";
    std::unique_ptr<realwindow::WaylandDesktop> desktop;
    if (program == QLatin1String("weston"))
        desktop = std::make_unique<realwindow::WestonDesktop>(QSize(1920, 1200), static_cast<int>(c.scale),
                                                              QStringLiteral("hanoi-measure"));
    else
        desktop = std::make_unique<realwindow::SwayDesktop>(QSize(1920, 1080), c.scale);
    const testing::AssertionResult started = desktop->startCompositor();
    // Sway 1.7 (Debian 12) runs as no root: there the case cannot run.
    if (!started && desktop->log().find("Unable to drop root") != std::string::npos)
        GTEST_SKIP() << "sway does not run as root here:\n" << desktop->log();
    ASSERT_TRUE(started);

    QProcessEnvironment env = desktop->environment();
    env.remove(QStringLiteral("QT_FONT_DPI"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    for (const auto &[name, value] : c.environment)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess check;
    check.setProcessEnvironment(env);
    check.start(QStringLiteral(HANOI_SCREEN_MEASURE_CHECK), {});
    ASSERT_TRUE(check.waitForFinished(kDeadlineMs)) << "screen_measure_check did not end";
    const std::string out = check.readAllStandardOutput().toStdString();
    EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(check.exitCode(), 0) << "the measurement and Qt differ (1) or nothing was measured (2):\n"
                                   << out << check.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Compositors, ScreenMeasureOnWayland,
                         testing::Values(CompositorCase{"WestonAtScale1", "weston", 1, {}},
                                         CompositorCase{"WestonAtScale2", "weston", 2, {}},
                                         CompositorCase{"WestonAtScale2WithAScaleFactor", "weston", 2,
                                                        {{"QT_SCALE_FACTOR", "0.8"}}},
                                         CompositorCase{"WestonWithAFontDpi", "weston", 1, {{"QT_FONT_DPI", "192"}}},
                                         CompositorCase{"WestonWithAForcedDpi", "weston", 1,
                                                        {{"QT_WAYLAND_FORCE_DPI", "144"}}},
                                         CompositorCase{"SwayAtOneAndAHalf", "sway", 1.5, {}}),
                         hanoi::test::CaseName);

} // namespace
