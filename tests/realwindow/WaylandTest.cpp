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

#include "platform/QtVersions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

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
const QString kSocket = QStringLiteral("hanoi-test");
// The heading of the desktop shell's panel in weston's scene graph.
const QString kPanelHeading = QStringLiteral("panel for output");

// A Wayland compositor of the test's own, in a runtime directory of its
// own, and the game program on it, both writing to logs in a folder of
// the desktop's; each compositor's class starts its compositor.
class WaylandDesktop {
public:
    WaylandDesktop(const WaylandDesktop &) = delete;
    WaylandDesktop &operator=(const WaylandDesktop &) = delete;
    virtual ~WaylandDesktop()
    {
        for (QProcess *process : {&game_, &compositor_})
            StopProcess(*process);
    }

    // The whole output in device pixels; a null image on failure, with the
    // reason in *error.
    virtual QImage shot(QString *error) = 0;

    bool gameRunning() const { return game_.state() != QProcess::NotRunning; }
    // What the compositor and the game program have written.
    std::string log() const
    {
        QString text;
        for (const QString &name : {compositorName_ + QStringLiteral(".log"), QStringLiteral("game.log")}) {
            QFile file(files_.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromLocal8Bit(file.readAll());
        }
        return text.toStdString();
    }

protected:
    // `socket`: the name of the compositor's socket, where it is told it;
    // empty where the compositor names it itself.
    WaylandDesktop(const QString &compositorName, const QString &socket)
        : compositorName_(compositorName)
        , socket_(socket)
    {
    }

    // Makes the desktop's folders and starts the compositor with
    // `arguments` and `extraEnvironment` on top of the desktop's; then
    // waits until `findSocket` names the socket it has made (empty while
    // there is none).
    testing::AssertionResult startCompositor(const QStringList &arguments,
                                             const QHash<QString, QString> &extraEnvironment,
                                             const std::function<QString()> &findSocket)
    {
        if (!runtime_.isValid() || !files_.isValid())
            return testing::AssertionFailure() << "cannot make a temporary directory";
        // Wayland wants its runtime directory private to the user.
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = environment();
        for (auto it = extraEnvironment.cbegin(); it != extraEnvironment.cend(); ++it)
            env.insert(it.key(), it.value());
        const QString logPath = files_.filePath(compositorName_ + QStringLiteral(".log"));
        compositor_.setProcessEnvironment(env);
        compositor_.setStandardOutputFile(logPath);
        compositor_.setStandardErrorFile(logPath, QIODevice::Append);
        compositor_.start(compositorName_, arguments);
        if (!compositor_.waitForStarted(kDeadlineMs))
            return testing::AssertionFailure() << "cannot start " << compositorName_.toStdString() << ": "
                                               << compositor_.errorString().toStdString();
        QDeadlineTimer deadline(kDeadlineMs);
        QString found;
        for (found = findSocket(); found.isEmpty(); found = findSocket()) {
            if (deadline.hasExpired() || !compositorRunning())
                return testing::AssertionFailure() << compositorName_.toStdString() << " made no socket; its output:\n"
                                                   << log();
            Pause(50);
        }
        socket_ = found;
        return testing::AssertionSuccess();
    }

    // Starts the game program on the compositor, in the desktop's folder.
    testing::AssertionResult startGame()
    {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        game_.setProcessEnvironment(env);
        game_.setWorkingDirectory(files_.path());
        game_.setStandardOutputFile(files_.filePath(QStringLiteral("game.log")));
        game_.setStandardErrorFile(files_.filePath(QStringLiteral("game.log")), QIODevice::Append);
        game_.start(ProgramPath(), {});
        if (!game_.waitForStarted(kDeadlineMs))
            return testing::AssertionFailure() << "cannot start " << ProgramPath().toStdString();
        return testing::AssertionSuccess();
    }

    // The tests' own environment, on this compositor and not on X nor on
    // a compositor of the user's session.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        if (!socket_.isEmpty())
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
        else
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        env.remove(QStringLiteral("SWAYSOCK"));
        return env;
    }

    bool compositorRunning() const { return compositor_.state() != QProcess::NotRunning; }
    QString runtimePath() const { return runtime_.path(); }
    // The folder of the logs, the compositor's configuration and the
    // screenshots, the game's working directory.
    QString filePath(const QString &name) const { return files_.filePath(name); }
    QString folderPath() const { return files_.path(); }

private:
    QString compositorName_; // its program, and its log's name
    QString socket_;
    QTemporaryDir runtime_;
    QTemporaryDir files_;
    QProcess compositor_;
    QProcess game_;
};

// A weston compositor of its own with an output of `output` logical pixels
// at `scale`, and the game program on it.
class WestonDesktop : public WaylandDesktop {
public:
    explicit WestonDesktop(QSize output = kOutput, int scale = kOutputScale)
        : WaylandDesktop(QStringLiteral("weston"), kSocket)
        , output_(output)
        , scale_(scale)
    {
    }

    testing::AssertionResult start()
    {
        const QStringList arguments{QStringLiteral("--backend=headless-backend.so"),
                                    QStringLiteral("--use-pixman"),
                                    QStringLiteral("--width=%1").arg(output_.width()),
                                    QStringLiteral("--height=%1").arg(output_.height()),
                                    QStringLiteral("--scale=%1").arg(scale_),
                                    QStringLiteral("--socket=") + kSocket,
                                    QStringLiteral("--idle-time=0"),
                                    QStringLiteral("--debug")};
        const QString socketPath = QDir(runtimePath()).filePath(kSocket);
        if (testing::AssertionResult started = startCompositor(
                arguments, {}, [&] { return QFile::exists(socketPath) ? kSocket : QString(); });
            !started)
            return started;
        // The desktop is ready once its shell shows the panel, as in a
        // session the user starts programs from. Weston places a window
        // that comes before the panel in the whole output, under the
        // panel that follows (both weston 10 and 14 show the panel about
        // 0.1 s after the socket).
        QDeadlineTimer deadline(kDeadlineMs);
        QString scene;
        while (!scene.contains(kPanelHeading)) {
            if (deadline.hasExpired() || !compositorRunning())
                return testing::AssertionFailure() << "weston's shell shows no panel; its output:\n" << log();
            Pause(50);
            QString error;
            scene = sceneGraph(&error);
        }
        return startGame();
    }

    // The whole output as weston-screenshooter writes it (into its working
    // directory).
    QImage shot(QString *error) override
    {
        QProcess shooter;
        shooter.setProcessEnvironment(environment());
        shooter.setWorkingDirectory(folderPath());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        const bool done = shooter.waitForFinished(kDeadlineMs);
        const QDir dir(folderPath());
        const QStringList files =
            dir.entryList({QStringLiteral("wayland-screenshot-*.png")}, QDir::Files, QDir::Time);
        if (!done || shooter.exitCode() != 0 || files.isEmpty()) {
            *error = QStringLiteral("weston-screenshooter: ") + QString::fromLocal8Bit(shooter.readAllStandardError());
            return {};
        }
        QImage image(dir.filePath(files.front()));
        for (const QString &file : files)
            QFile::remove(dir.filePath(file));
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // What weston-debug tells of the compositor's scene: its outputs and
    // the views of every surface, with their places in logical pixels.
    QString sceneGraph(QString *error)
    {
        QProcess debug;
        debug.setProcessEnvironment(environment());
        debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        if (!debug.waitForFinished(kDeadlineMs) || debug.exitCode() != 0) {
            *error = QStringLiteral("weston-debug: ") + QString::fromLocal8Bit(debug.readAllStandardError());
            return {};
        }
        return QString::fromLocal8Bit(debug.readAllStandardOutput());
    }

private:
    QSize output_;
    int scale_;
};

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
    WestonDesktop desktop;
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

// A sway compositor of its own, headless, with one output of
// `deviceSize` pixels at `scale`, and the game program on it. Sway floats
// the window (its size is fixed) and puts a title bar of its own above it.
class SwayDesktop : public WaylandDesktop {
public:
    SwayDesktop(QSize deviceSize, double scale)
        : WaylandDesktop(QStringLiteral("sway"), QString())
        , deviceSize_(deviceSize)
        , scale_(scale)
    {
    }

    testing::AssertionResult start()
    {
        const QString config = filePath(QStringLiteral("sway.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return testing::AssertionFailure() << "cannot write " << config.toStdString();
        file.write(QStringLiteral("output HEADLESS-1 mode %1x%2 scale %3 position 0 0\n")
                       .arg(deviceSize_.width())
                       .arg(deviceSize_.height())
                       .arg(scale_)
                       .toUtf8());
        file.close();

        const QHash<QString, QString> headless{{QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless")},
                                               {QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman")},
                                               {QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1")}};
        // Sway names its socket itself, the first free wayland-N.
        const auto madeSocket = [this] {
            const QStringList sockets =
                QDir(runtimePath()).entryList({QStringLiteral("wayland-*")}, QDir::System | QDir::Files);
            QString socket;
            for (const QString &name : sockets)
                if (!name.endsWith(QStringLiteral(".lock")))
                    socket = name;
            return socket;
        };
        if (testing::AssertionResult started =
                startCompositor({QStringLiteral("--config"), config}, headless, madeSocket);
            !started)
            return started;
        return startGame();
    }

    // The whole output in device pixels, as grim reads it.
    QImage shot(QString *error) override
    {
        const QString path = filePath(QStringLiteral("shot.png"));
        QFile::remove(path);
        QProcess grim;
        grim.setProcessEnvironment(environment());
        grim.start(QStringLiteral("grim"), {path});
        if (!grim.waitForFinished(kDeadlineMs) || grim.exitCode() != 0) {
            *error = QStringLiteral("grim: ") + QString::fromLocal8Bit(grim.readAllStandardError());
            return {};
        }
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

private:
    QSize deviceSize_;
    double scale_;
};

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
