// The built program on a Wayland desktop at output scale 2: weston's
// headless back end, drawn in software (pixman), its output read back with
// weston-screenshooter and its windows' places with weston-debug (both of
// which weston allows only with --debug). weston draws no title bars (it
// offers no xdg-decoration), so the window draws its own.
// The same at a fractional output scale, 1.5: sway's headless back end
// (wlroots, drawn by pixman), which offers wp_fractional_scale_v1 (weston
// 14 does not), read back with grim.
// Usage: wayland_tests [--program <path of tower-of-hanoi>] [gtest flags]
#include "../support/NamedCases.h"

#include "BoardPicture.h"
#include "Desktop.h"
#include "ProgramUnderTest.h"
#include "ScreenFit.h"
#include "WaylandDesktops.h"

#include "platform/QtVersions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace realwindow {
namespace {

// The output: 1280 x 800 logical pixels at scale 2, room for the window at
// twice its size.
constexpr int kOutputScale = 2;
const QSize kOutput(1280, 800);
const QString &kPanelHeading = kWestonPanelHeading;

// Takes screenshots of the desktop's whole output, `deviceSize` pixels,
// until `shows` accepts one or the deadline passes; *output is the last.
// Fails at once if the program ends or a screenshot fails.
testing::AssertionResult OutputShows(WaylandDesktop &desktop, QSize deviceSize,
                                     const std::function<testing::AssertionResult(const QImage &)> &shows,
                                     QImage *output)
{
    QDeadlineTimer deadline(kDeadlineMs);
    testing::AssertionResult last = testing::AssertionFailure() << "no screenshot taken";
    while (!deadline.hasExpired()) {
        if (!desktop.gameRunning())
            return testing::AssertionFailure() << "the program ended; output:\n" << desktop.log();
        QString error;
        *output = desktop.shot(&error);
        if (output->isNull())
            return testing::AssertionFailure() << error.toStdString();
        if (output->size() != deviceSize)
            return testing::AssertionFailure() << "the output's device pixels: " << output->width() << "x"
                                               << output->height() << ", not " << deviceSize.width() << "x"
                                               << deviceSize.height();
        last = shows(*output);
        if (last)
            return last;
        Pause(200);
    }
    return last << "\n" << desktop.log();
}

// The board's white ground in device pixels, from its top-left corner: how
// far its top rows are white across and its left columns down.
QSize WhiteGround(const QImage &output, const BoardView &view)
{
    int width = 0;
    while (view.origin.x() + width < output.width()
           && QColor(output.pixel(view.origin.x() + width, view.origin.y() + 2)) == kWhite)
        ++width;
    int height = 0;
    while (view.origin.y() + height < output.height()
           && QColor(output.pixel(view.origin.x() + 2, view.origin.y() + height)) == kWhite)
        ++height;
    return QSize(width, height);
}

// The window at twice its size: the side panel 386 device pixels wide and
// the board beside it, 1630 x 1368, every board pixel a 2 x 2 block and the
// letters drawn in a font twice the size.
testing::AssertionResult ShowsWindowAtTwice(const QImage &output)
{
    const BoardView view = FindBoard(output, kOutputScale);
    if (view.origin.isNull())
        return testing::AssertionFailure() << "no board beside a side panel";
    const int panelLeft = view.origin.x() - kBoardLeft * kOutputScale;
    for (int y = view.origin.y(); y < view.origin.y() + 20; ++y)
        if (QColor(output.pixel(panelLeft, y)) != kPanel || QColor(output.pixel(panelLeft - 1, y)) == kPanel)
            return testing::AssertionFailure() << "the side panel is not " << kBoardLeft * kOutputScale
                                               << " device pixels wide";
    // The board's top rows are white from its left edge to its right edge.
    if (const QSize ground = WhiteGround(output, view);
        ground != QSize(kBoardWidth * kOutputScale, kBoardHeight * kOutputScale))
        return testing::AssertionFailure() << "board of " << ground.width() << "x" << ground.height()
                                           << " device pixels";
    if (testing::AssertionResult board = ShowsBoard(output, GameModel::Start(5), view); !board)
        return board;
    // Each letter: ink in blocks of more than one colour, as a font of the
    // device size draws it; enlarged pixels would make every block one.
    for (int rod = 1; rod <= 3; ++rod) {
        int mixed = 0;
        for (int y = kLetterRowsTop; y <= kLetterRowsBottom; ++y)
            for (int x = rod * kColumnSpacing - 20; x < rod * kColumnSpacing + 20; ++x) {
                const QRect block = view.block(x, y);
                mixed += output.pixel(block.topLeft()) != output.pixel(block.bottomRight())
                    || output.pixel(block.topRight()) != output.pixel(block.bottomLeft());
            }
        if (mixed < 5)
            return testing::AssertionFailure() << "letter " << rod << " is pixels of scale 1 enlarged";
    }
    return testing::AssertionSuccess();
}

TEST(Wayland, WindowAtOutputScaleTwoIsTwiceTheSizeAndSharp)
{
    WestonDesktop desktop(kOutput, kOutputScale);
    ASSERT_TRUE(desktop.start());
    QImage output;
    EXPECT_TRUE(OutputShows(desktop, kOutput * kOutputScale, ShowsWindowAtTwice, &output));
}

// The place of the view whose heading in weston's scene graph contains
// `heading`, as "position: (x1, y1) -> (x2, y2)" on the line after it
// gives it; invalid where there is none.
QRect ViewPlace(const QString &sceneGraph, const QString &heading)
{
    static const QRegularExpression position(
        QStringLiteral(R"(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))"));
    const qsizetype at = sceneGraph.indexOf(heading);
    if (at < 0)
        return {};
    const QRegularExpressionMatch match = position.match(sceneGraph, at);
    if (!match.hasMatch())
        return {};
    return QRect(QPoint(match.captured(1).toInt(), match.captured(2).toInt()),
                 QPoint(match.captured(3).toInt() - 1, match.captured(4).toInt() - 1));
}

// An output too small for the window at its scale, weston's panel across
// its top: a laptop's 960 x 540 logical pixels at scale 2, and a netbook's
// 1024 x 600 at scale 1, too small for the window at 1. Qt reports the
// whole output as available; the window comes at the scale that fits with
// room for a panel and a title bar (below 1 on the netbook, where Qt draws
// below 1), and weston shows all of it, the window's own title bar
// included (weston draws none), on the output below the panel.
struct SmallOutput : hanoi::test::NamedCase {
    QSize output; // logical pixels
    int scale;
};

class WaylandSmallOutput : public testing::TestWithParam<SmallOutput> {};

TEST_P(WaylandSmallOutput, WindowLiesWhollyOnItBelowThePanel)
{
    const SmallOutput &c = GetParam();
    ASSERT_FALSE(WindowFitsAt(c.output * c.scale, c.scale, c.scale, true))
        << "the output has room for the window at its scale";
    const double fit = FittedScale(c.output * c.scale, c.scale, 1.0, true);
    if (!WindowFitsAt(c.output * c.scale, fit, c.scale, true))
        GTEST_SKIP() << "Qt " << qVersion() << " draws no window below scale 1: the window comes at " << fit
                     << ", too large for this output";
    WestonDesktop desktop(c.output, c.scale);
    ASSERT_TRUE(desktop.start());
    // The client area in the output's logical pixels: the window's device
    // pixels, at the output's scale.
    const QSize client(WindowSizeAt(fit).width() / c.scale, WindowSizeAt(fit).height() / c.scale);
    QRect window;
    QRect panel;
    QDeadlineTimer deadline(kDeadlineMs);
    // Until the window has its whole size.
    while (!(window.width() >= client.width() && window.height() >= client.height()) && !deadline.hasExpired()) {
        ASSERT_TRUE(desktop.gameRunning()) << "the program ended; output:\n" << desktop.log();
        QString error;
        const QString scene = desktop.sceneGraph(&error);
        ASSERT_FALSE(scene.isEmpty()) << error.toStdString();
        window = ViewPlace(scene, QStringLiteral("top-level window 'Tower of Hanoi'"));
        panel = ViewPlace(scene, kPanelHeading);
        Pause(200);
    }
    ASSERT_TRUE(window.isValid()) << "no window in weston's scene; " << desktop.log();
    ASSERT_TRUE(panel.isValid()) << "no panel in weston's scene";
    const QRect below(QPoint(0, panel.bottom() + 1), QPoint(c.output.width() - 1, c.output.height() - 1));
    EXPECT_TRUE(below.contains(window)) << "window from (" << window.left() << "," << window.top() << ") to ("
                                        << window.right() << "," << window.bottom() << "), the output below the panel from ("
                                        << below.left() << "," << below.top() << ") to (" << below.right() << ","
                                        << below.bottom() << ")";
    // The window's own title bar adds its height and no width (Qt's own
    // decoration added borders of 3 pixels a side); the window is no
    // smaller than the fit makes it.
    EXPECT_GE(window.width(), client.width()) << "at scale " << fit;
    EXPECT_LE(window.width(), client.width() + 1) << "at scale " << fit;
    EXPECT_GE(window.height(), client.height()) << "at scale " << fit;
}

INSTANTIATE_TEST_SUITE_P(Outputs, WaylandSmallOutput,
                         testing::Values(SmallOutput{"Laptop960x540AtTwice", {960, 540}, 2},
                                         SmallOutput{"Netbook1024x600AtOne", {1024, 600}, 1}),
                         hanoi::test::CaseName);

// At an output scale of 1.5 the window is drawn at device resolution: the
// board 1222 x 1026 device pixels (815 x 684 at 1.5), only its own
// colours outside the letters, nothing blurred by a reduced buffer, and
// every outline two device pixels of black, as on X11 at 1.5.
testing::AssertionResult ShowsWindowAtDevicePixels(const QImage &output, double scale)
{
    const GameModel start = GameModel::Start(5);
    const BoardView view = FindBoard(output, scale);
    if (view.origin.isNull())
        return testing::AssertionFailure() << "no board beside a side panel";
    // The board's top row is white from its left edge to its right edge,
    // and its left column from its top to its bottom: the window's device
    // pixels, each logical edge rounded to the nearest (at 1.5 the board
    // from 290 to 1512 across, 1026 down).
    const QSize ground = WhiteGround(output, view);
    const QSize device(
        static_cast<int>(std::lround((kBoardLeft + kBoardWidth) * scale) - std::lround(kBoardLeft * scale)),
        static_cast<int>(std::lround(kBoardHeight * scale)));
    if (ground != device)
        return testing::AssertionFailure() << "board of " << ground.width() << "x" << ground.height()
                                           << " device pixels, not " << device.width() << "x" << device.height();
    // The window's client area alone, as the X11 tests see it: sway's
    // border lies just beyond the board's right edge.
    const QImage window = output.copy(
        QRect(QPoint(view.origin.x() - static_cast<int>(std::lround(kBoardLeft * scale)), view.origin.y()),
              WindowSizeAt(scale)));
    const BoardView inWindow = FindBoard(window, scale);
    if (testing::AssertionResult colours = ShowsOnlyBoardColours(window, start, inWindow); !colours)
        return colours;
    return ShowsEvenOutlines(window, start, inWindow, 2);
}

TEST(FractionalWayland, WindowAtOutputScaleOneAndAHalfIsAtDevicePixelsAndCrisp)
{
#if !HANOI_QT_HAS_WAYLAND_FRACTIONAL_SCALE
    GTEST_SKIP() << "Qt " << QT_VERSION_STR << " takes no fractional scale on Wayland (Qt 6.5 and later do)";
#endif
    constexpr double kScale = 1.5;
    const QSize deviceSize(2400, 1500);
    SwayDesktop desktop(deviceSize, kScale);
    ASSERT_TRUE(desktop.start());
    QImage output;
    const testing::AssertionResult shown = OutputShows(
        desktop, deviceSize, [&](const QImage &shot) { return ShowsWindowAtDevicePixels(shot, kScale); }, &output);
    EXPECT_TRUE(shown);
    if (!shown && !output.isNull())
        output.save(QDir::temp().filePath(QStringLiteral("hanoi-fractional-wayland.png")));
}

} // namespace
} // namespace realwindow

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    realwindow::TakeProgramArgument(argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
