// The window on screens of other kinds: a higher DPI setting and a scale
// factor, a window manager that frames the window, and a screen of too few
// colours for Qt to paint on.
#include "RealWindowTest.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace realwindow {
namespace {

// A check box or radio button whose caption the style's indicator could
// crowd out of its fixed width.
struct Captioned {
    const char *name;
    QRect rect; // window pixels at scale 1
};
const Captioned kCaptioned[] = {
    {"R1 \"3 \"", controls::kR1},
    {"R2 \"4 \"", controls::kR2},
    {"CB1 \"Animated moves\"", controls::kCB1},
    {"c12 \"Show list of moves\"", controls::kC12},
};

// Columns of a control that its indicator (the circle or box and the gap
// after it) takes at scale 1; the caption follows.
constexpr int kIndicatorColumns = 16;
// A caption cut by the control's right edge has ink in its last columns.
constexpr int kClearColumnsAtTheEnd = 2;

bool DrawnOn(const QImage &window, const QRect &rect)
{
    const QRect area = rect.intersected(window.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(window.pixel(x, y)) != kPanel)
                return true;
    return false;
}

// The indicator and the caption are there, the caption right of the
// indicator and ending before the control does.
testing::AssertionResult CaptionWhole(const QImage &window, const Captioned &control, int scale)
{
    const QRect rect(control.rect.topLeft() * scale, control.rect.size() * scale);
    const QRect caption = rect.adjusted(kIndicatorColumns * scale, 0, 0, 0);
    if (!DrawnOn(window, rect.adjusted(0, 0, -(rect.width() - kIndicatorColumns * scale), 0)))
        return testing::AssertionFailure() << control.name << ": no indicator";
    if (!HasDarkPixel(window, caption))
        return testing::AssertionFailure() << control.name << ": no caption";
    const QRect end(rect.right() - kClearColumnsAtTheEnd * scale + 1, rect.top(), kClearColumnsAtTheEnd * scale,
                    rect.height());
    if (HasDarkPixel(window, end))
        return testing::AssertionFailure() << control.name << ": the caption runs into the control's right edge";
    return testing::AssertionSuccess();
}

// The first picture of the program started with the screen's DPI set to
// `dpi`.
QImage FirstPictureAt(int dpi)
{
    const QString error = SetXResource("Xft.dpi", QByteArray::number(dpi));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    GameWindow game;
    EXPECT_TRUE(game.start());
    QImage picture;
    EXPECT_TRUE(game.waitForPicture([](const QImage &p) { return ShowsBoard(p, Board::Start(5)); }, &picture))
        << "at " << dpi << " dpi";
    return picture;
}

class Dpi : public testing::TestWithParam<int> {
protected:
    void TearDown() override { SetXResource("Xft.dpi", "96"); }
};

// The layout is in pixels: at any DPI setting the window shows exactly
// what it shows at 96 DPI, every caption whole.
TEST_P(Dpi, WindowLooksAsAtNinetySixWithEveryCaptionWhole)
{
    const QImage reference = FirstPictureAt(96);
    const QImage picture = FirstPictureAt(GetParam());
    ASSERT_FALSE(reference.isNull());
    ASSERT_FALSE(picture.isNull());

    for (const Captioned &control : kCaptioned) {
        EXPECT_TRUE(CaptionWhole(reference, control, 1)) << "at 96 dpi";
        EXPECT_TRUE(CaptionWhole(picture, control, 1)) << "at " << GetParam() << " dpi";
    }
    ASSERT_EQ(picture.size(), reference.size());
    int different = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            different += picture.pixel(x, y) != reference.pixel(x, y);
    EXPECT_EQ(different, 0) << "pixels that differ from the picture at 96 dpi";
}

INSTANTIATE_TEST_SUITE_P(Screens, Dpi, testing::Values(120, 144, 192),
                         [](const auto &p) { return std::to_string(p.param) + "dpi"; });

// A scale factor the user asks for scales the whole window alike: twice
// the pixels, every caption whole, at any DPI setting.
class ScaleFactorTwo : public Dpi {};

TEST_P(ScaleFactorTwo, WholeWindowDoublesWithEveryCaptionWhole)
{
    ASSERT_TRUE(SetXResource("Xft.dpi", QByteArray::number(GetParam())).isEmpty());
    GameWindow game;
    game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    ASSERT_TRUE(game.start());
    EXPECT_EQ(game.geometry().size(), QSize(2 * kWindowWidth, 2 * kWindowHeight));
    EXPECT_TRUE(game.waitForPicture([](const QImage &window) -> testing::AssertionResult {
        for (const Captioned &control : kCaptioned)
            if (testing::AssertionResult whole = CaptionWhole(window, control, 2); !whole)
                return whole;
        // The board beside the panel: the base plate's fill below rod B.
        return ShowsColours(window, {{QPoint(2 * (kBoardLeft + 2 * kColumnSpacing), 2 * kBaseLine + 20), kPlateFill,
                                      "the plate below rod B"}});
    }));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaleFactorTwo, testing::Values(96, 192),
                         [](const auto &p) { return std::to_string(p.param) + "dpi"; });

// A window manager frames the window once it is shown; the whole window,
// frame included, ends up centred on the screen.
class WindowManager : public testing::Test {
protected:
    void SetUp() override
    {
        manager.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(manager.waitForStarted(kDeadlineMs)) << "cannot start openbox";
        QDeadlineTimer deadline(kDeadlineMs);
        while (!WindowManagerRunning() && !deadline.hasExpired())
            Pause(100);
        ASSERT_TRUE(WindowManagerRunning()) << "openbox did not take the screen";
    }
    void TearDown() override
    {
        manager.terminate();
        manager.waitForFinished(kDeadlineMs);
    }

    QProcess manager;
};

TEST_F(WindowManager, FramedWindowIsCentredFrameIncluded)
{
    QString error;
    const QSize screen = DisplaySize(&error);
    ASSERT_TRUE(screen.isValid()) << error.toStdString();
    GameWindow game;
    ASSERT_TRUE(game.start());

    QRect frame;
    EXPECT_TRUE(game.waitUntil([&]() -> testing::AssertionResult {
        QMargins extents;
        if (!FrameExtents(game.windowId(), &extents) || extents.isNull())
            return testing::AssertionFailure() << "no frame yet";
        if (testing::AssertionResult read = game.refreshGeometry(); !read)
            return read;
        frame = game.geometry().marginsAdded(extents);
        const QPoint centred((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2);
        if (frame.topLeft() != centred)
            return testing::AssertionFailure() << "frame at " << frame.x() << "," << frame.y() << ", centred is "
                                               << centred.x() << "," << centred.y();
        return testing::AssertionSuccess();
    }));
    EXPECT_EQ(game.geometry().size(), QSize(kWindowWidth, kWindowHeight));
    EXPECT_TRUE(game.waitForPicture([](const QImage &p) { return ShowsBoard(p, Board::Start(5)); }));
}

// Qt makes no paint engine for an 8-bit screen: the program says so and
// ends, rather than crashing at its first paint of an edit.
TEST(EightBitScreen, ProgramRefusesToStartWithAMessage)
{
    GameWindow game;
    ASSERT_TRUE(game.launch());
    int exitCode = 0;
    QProcess::ExitStatus status = QProcess::CrashExit;
    ASSERT_TRUE(game.waitForExit(kDeadlineMs, &exitCode, &status)) << "still running on an 8-bit screen";
    EXPECT_EQ(status, QProcess::NormalExit);
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(game.programOutput().contains(QStringLiteral("the screen has 8 bits per pixel")))
        << game.programOutput().toStdString();
}

} // namespace
} // namespace realwindow
