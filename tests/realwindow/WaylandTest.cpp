// The built program on a Wayland desktop at output scale 2: weston's
// headless back end, drawn in software (pixman), its output read back with
// weston-screenshooter and its windows' places with weston-debug (both of
// which weston allows only with --debug).
// The same at a fractional output scale, 1.5: sway's headless back end
// (wlroots, drawn by pixman), which offers wp_fractional_scale_v1 (weston
// 14 does not), read back with grim.
// Usage: wayland_tests [--program <path of tower-of-hanoi>] [gtest flags]
#include "BoardPicture.h"
#include "Desktop.h"
#include "ProgramUnderTest.h"
#include "ScreenFit.h"

#include "platform/QtVersions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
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

// A weston compositor of its own with an output of `output` logical pixels
// (at kOutputScale), and the game program on it.
class WestonDesktop {
public:
    explicit WestonDesktop(QSize output = kOutput)
        : output_(output)
    {
    }
    WestonDesktop(const WestonDesktop &) = delete;
    WestonDesktop &operator=(const WestonDesktop &) = delete;
    ~WestonDesktop()
    {
        for (QProcess *process : {&game_, &weston_})
            StopProcess(*process);
    }

    testing::AssertionResult start()
    {
        if (!runtime_.isValid() || !shots_.isValid())
            return testing::AssertionFailure() << "cannot make a temporary directory";
        // Wayland wants its runtime directory private to the user.
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        weston_.setProcessEnvironment(environment());
        weston_.setStandardOutputFile(shots_.filePath(QStringLiteral("weston.log")));
        weston_.setStandardErrorFile(shots_.filePath(QStringLiteral("weston.log")), QIODevice::Append);
        weston_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                       QStringLiteral("--width=%1").arg(output_.width()),
                       QStringLiteral("--height=%1").arg(output_.height()),
                       QStringLiteral("--scale=%1").arg(kOutputScale), QStringLiteral("--socket=") + kSocket,
                       QStringLiteral("--idle-time=0"), QStringLiteral("--debug")});
        if (!weston_.waitForStarted(kDeadlineMs))
            return testing::AssertionFailure() << "cannot start weston: " << weston_.errorString().toStdString();
        QDeadlineTimer deadline(kDeadlineMs);
        while (!QFile::exists(QDir(runtime_.path()).filePath(kSocket))) {
            if (deadline.hasExpired() || weston_.state() == QProcess::NotRunning)
                return testing::AssertionFailure() << "weston made no socket; its output:\n" << log();
            Pause(50);
        }
        // The desktop is ready once its shell shows the panel, as in a
        // session the user starts programs from. Weston places a window
        // that comes before the panel in the whole output, under the
        // panel that follows (both weston 10 and 14 show the panel about
        // 0.1 s after the socket).
        QString scene;
        while (!scene.contains(kPanelHeading)) {
            if (deadline.hasExpired() || weston_.state() == QProcess::NotRunning)
                return testing::AssertionFailure() << "weston's shell shows no panel; its output:\n" << log();
            Pause(50);
            QString error;
            scene = sceneGraph(&error);
        }

        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        game_.setProcessEnvironment(env);
        game_.setWorkingDirectory(shots_.path());
        game_.setStandardOutputFile(shots_.filePath(QStringLiteral("game.log")));
        game_.setStandardErrorFile(shots_.filePath(QStringLiteral("game.log")), QIODevice::Append);
        game_.start(ProgramPath(), {});
        if (!game_.waitForStarted(kDeadlineMs))
            return testing::AssertionFailure() << "cannot start " << ProgramPath().toStdString();
        return testing::AssertionSuccess();
    }

    // The whole output as weston-screenshooter writes it (into its working
    // directory).
    QImage shot(QString *error)
    {
        QProcess shooter;
        shooter.setProcessEnvironment(environment());
        shooter.setWorkingDirectory(shots_.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        const bool done = shooter.waitForFinished(kDeadlineMs);
        const QDir dir(shots_.path());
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

    bool gameRunning() const { return game_.state() != QProcess::NotRunning; }
    std::string log() const
    {
        return (QString::fromLocal8Bit(ReadAll(shots_.filePath(QStringLiteral("weston.log"))))
                + QString::fromLocal8Bit(ReadAll(shots_.filePath(QStringLiteral("game.log")))))
            .toStdString();
    }

private:
    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The tests' own environment, on this compositor and not on X.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        return env;
    }

    QSize output_;
    QTemporaryDir runtime_;
    QTemporaryDir shots_; // the compositor's and the game's output, the screenshots
    QProcess weston_;
    QProcess game_;
};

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
    int width = 0;
    while (view.origin.x() + width < output.width() && QColor(output.pixel(view.origin.x() + width, view.origin.y() + 2)) == kWhite)
        ++width;
    int height = 0;
    while (view.origin.y() + height < output.height() && QColor(output.pixel(view.origin.x() + 2, view.origin.y() + height)) == kWhite)
        ++height;
    if (width != kBoardWidth * kOutputScale || height != kBoardHeight * kOutputScale)
        return testing::AssertionFailure() << "board of " << width << "x" << height << " device pixels";
    if (testing::AssertionResult board = ShowsBoard(output, Board::Start(5), view); !board)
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
    QDeadlineTimer deadline(kDeadlineMs);
    testing::AssertionResult last = testing::AssertionFailure() << "no screenshot taken";
    while (!deadline.hasExpired()) {
        ASSERT_TRUE(desktop.gameRunning()) << "the program ended; output:\n" << desktop.log();
        QString error;
        const QImage output = desktop.shot(&error);
        ASSERT_FALSE(output.isNull()) << error.toStdString();
        ASSERT_EQ(output.size(), kOutput * kOutputScale) << "the output's device pixels";
        last = ShowsWindowAtTwice(output);
        if (last)
            break;
        Pause(200);
    }
    EXPECT_TRUE(last) << desktop.log();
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

// An output too small for the window at its scale, as on a laptop: 960 x
// 540 logical pixels at scale 2, weston's panel across its top. Qt reports
// the whole output as available; the window comes at the scale that fits
// with room for a panel and Qt's own decoration, and weston shows all of
// it, decoration included, on the output below the panel.
TEST(Wayland, WindowOnASmallOutputLiesWhollyOnItBelowThePanel)
{
    const QSize output(960, 540);
    WestonDesktop desktop(output);
    ASSERT_TRUE(desktop.start());
    const double fit = FittedScale(output * kOutputScale, kOutputScale, 1.0, true);
    ASSERT_LT(fit, kOutputScale);
    // The client area in the output's logical pixels: the window's device
    // pixels, at the output's scale.
    const QSize client(WindowSizeAt(fit).width() / kOutputScale, WindowSizeAt(fit).height() / kOutputScale);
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
    const QRect below(QPoint(0, panel.bottom() + 1), QPoint(output.width() - 1, output.height() - 1));
    EXPECT_TRUE(below.contains(window)) << "window from (" << window.left() << "," << window.top() << ") to ("
                                        << window.right() << "," << window.bottom() << "), the output below the panel from ("
                                        << below.left() << "," << below.top() << ") to (" << below.right() << ","
                                        << below.bottom() << ")";
    // The decoration adds a few pixels; the window is no smaller than the
    // fit makes it.
    EXPECT_GE(window.width(), client.width()) << "at scale " << fit;
    EXPECT_GE(window.height(), client.height()) << "at scale " << fit;
}

// A sway compositor of its own, headless, with one output of
// `deviceSize` pixels at `scale`, and the game program on it. Sway floats
// the window (its size is fixed) and puts a title bar of its own above it.
class SwayDesktop {
public:
    SwayDesktop(QSize deviceSize, double scale)
        : deviceSize_(deviceSize)
        , scale_(scale)
    {
    }
    SwayDesktop(const SwayDesktop &) = delete;
    SwayDesktop &operator=(const SwayDesktop &) = delete;
    ~SwayDesktop()
    {
        for (QProcess *process : {&game_, &sway_})
            StopProcess(*process);
    }

    testing::AssertionResult start()
    {
        if (!runtime_.isValid() || !files_.isValid())
            return testing::AssertionFailure() << "cannot make a temporary directory";
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString config = files_.filePath(QStringLiteral("sway.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return testing::AssertionFailure() << "cannot write " << config.toStdString();
        file.write(QStringLiteral("output HEADLESS-1 mode %1x%2 scale %3 position 0 0\n")
                       .arg(deviceSize_.width())
                       .arg(deviceSize_.height())
                       .arg(scale_)
                       .toUtf8());
        file.close();

        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        sway_.setProcessEnvironment(env);
        sway_.setStandardOutputFile(files_.filePath(QStringLiteral("sway.log")));
        sway_.setStandardErrorFile(files_.filePath(QStringLiteral("sway.log")), QIODevice::Append);
        sway_.start(QStringLiteral("sway"), {QStringLiteral("--config"), config});
        if (!sway_.waitForStarted(kDeadlineMs))
            return testing::AssertionFailure() << "cannot start sway: " << sway_.errorString().toStdString();
        // Sway names its socket itself, the first free wayland-N.
        QDeadlineTimer deadline(kDeadlineMs);
        while (socket_.isEmpty()) {
            if (deadline.hasExpired() || sway_.state() == QProcess::NotRunning)
                return testing::AssertionFailure() << "sway made no socket; its output:\n" << log();
            Pause(50);
            const QStringList sockets =
                QDir(runtime_.path()).entryList({QStringLiteral("wayland-*")}, QDir::System | QDir::Files);
            for (const QString &name : sockets)
                if (!name.endsWith(QStringLiteral(".lock")))
                    socket_ = name;
        }

        env = environment();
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

    // The whole output in device pixels, as grim reads it.
    QImage shot(QString *error)
    {
        const QString path = files_.filePath(QStringLiteral("shot.png"));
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

    bool gameRunning() const { return game_.state() != QProcess::NotRunning; }
    std::string log() const
    {
        QString text;
        for (const char *name : {"sway.log", "game.log"}) {
            QFile file(files_.filePath(QString::fromLatin1(name)));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromLocal8Bit(file.readAll());
        }
        return text.toStdString();
    }

private:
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

    QSize deviceSize_;
    double scale_;
    QString socket_;
    QTemporaryDir runtime_;
    QTemporaryDir files_; // the configuration, the logs, the screenshots
    QProcess sway_;
    QProcess game_;
};

// At an output scale of 1.5 the window is drawn at device resolution: the
// board 1222 x 1026 device pixels (815 x 684 at 1.5), only its own
// colours outside the letters, nothing blurred by a reduced buffer, and
// every outline two device pixels of black, as on X11 at 1.5.
TEST(FractionalWayland, WindowAtOutputScaleOneAndAHalfIsAtDevicePixelsAndCrisp)
{
#if !HANOI_QT_HAS_WAYLAND_FRACTIONAL_SCALE
    GTEST_SKIP() << "Qt " << QT_VERSION_STR << " takes no fractional scale on Wayland (Qt 6.5 and later do)";
#endif
    constexpr double kScale = 1.5;
    SwayDesktop desktop(QSize(2400, 1500), kScale);
    ASSERT_TRUE(desktop.start());
    const Board start = Board::Start(5);
    QDeadlineTimer deadline(kDeadlineMs);
    testing::AssertionResult last = testing::AssertionFailure() << "no screenshot taken";
    QImage output;
    while (!deadline.hasExpired()) {
        ASSERT_TRUE(desktop.gameRunning()) << "the program ended; output:\n" << desktop.log();
        QString error;
        output = desktop.shot(&error);
        ASSERT_FALSE(output.isNull()) << error.toStdString();
        ASSERT_EQ(output.size(), QSize(2400, 1500)) << "the output's device pixels";
        last = [&]() -> testing::AssertionResult {
            const BoardView view = FindBoard(output, kScale);
            if (view.origin.isNull())
                return testing::AssertionFailure() << "no board beside a side panel";
            // The board's top row is white from its left edge to its right
            // edge, and its left column from its top to its bottom.
            int width = 0;
            while (view.origin.x() + width < output.width()
                   && QColor(output.pixel(view.origin.x() + width, view.origin.y() + 2)) == kWhite)
                ++width;
            int height = 0;
            while (view.origin.y() + height < output.height()
                   && QColor(output.pixel(view.origin.x() + 2, view.origin.y() + height)) == kWhite)
                ++height;
            // The window's device pixels, each logical edge rounded to the
            // nearest: the board from 290 to 1512 across, 1026 down.
            const QSize device(
                static_cast<int>(std::lround((kBoardLeft + kBoardWidth) * kScale) - std::lround(kBoardLeft * kScale)),
                static_cast<int>(std::lround(kBoardHeight * kScale)));
            if (QSize(width, height) != device)
                return testing::AssertionFailure() << "board of " << width << "x" << height << " device pixels, not "
                                                   << device.width() << "x" << device.height();
            // The window's client area alone, as the X11 tests see it: sway's
            // border lies just beyond the board's right edge.
            const QImage window = output.copy(QRect(QPoint(view.origin.x() - static_cast<int>(std::lround(kBoardLeft * kScale)),
                                                           view.origin.y()),
                                                    WindowSizeAt(kScale)));
            const BoardView inWindow = FindBoard(window, kScale);
            if (testing::AssertionResult colours = ShowsOnlyBoardColours(window, start, inWindow); !colours)
                return colours;
            return ShowsEvenOutlines(window, start, inWindow, 2);
        }();
        if (last)
            break;
        Pause(200);
    }
    EXPECT_TRUE(last) << desktop.log();
    if (!last && !output.isNull())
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
