// The window on screens of other kinds: a desktop's scale (a DPI setting
// or a scale factor), a font resolution at which the controls would be
// unusable, a screen too small for the scaled window or for the window at
// 100 %, a window manager that frames the window (also one that starts
// after it), two monitors, and a screen of too few colours for Qt to paint
// on.
#include "RealWindowTest.h"
#include "../support/NamedCases.h"
#include "ScreenFit.h"
#include "startup/WindowPlacement.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string>

namespace realwindow {
namespace {

// A check box or radio button whose caption the style's indicator could
// crowd out of its fixed width.
struct Captioned {
    const char *name;
    QRect rect; // window pixels at scale 1
};
const Captioned kCaptioned[] = {
    {"R1 \"3 \"", controls::kRect<"R1">},
    {"R2 \"4 \"", controls::kRect<"R2">},
    {"CB1 \"Animated moves\"", controls::kRect<"CB1">},
    {"c12 \"Show list of moves\"", controls::kRect<"c12">},
};

// Columns of a control that its indicator (the circle or box and the gap
// after it) takes at scale 1; the caption follows.
constexpr int kIndicatorColumns = 16;
// The box of "Show list of moves", which shows a dark tick when checked.
const QRect kListIndicator(controls::kRect<"c12">.topLeft(), QSize(kIndicatorColumns, controls::kRect<"c12">.height()));
// A caption cut by the control's right edge has ink in its last columns.
constexpr int kClearColumnsAtTheEnd = 2;

// A rectangle of the layout in device pixels at `scale`.
QRect Scaled(const QRect &rect, double scale)
{
    auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return QRect(QPoint(at(rect.left()), at(rect.top())), QPoint(at(rect.right() + 1) - 1, at(rect.bottom() + 1) - 1));
}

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
testing::AssertionResult CaptionWhole(const QImage &window, const Captioned &control, double scale)
{
    const QRect rect = Scaled(control.rect, scale);
    const int indicator = static_cast<int>(std::lround(kIndicatorColumns * scale));
    const int clear = static_cast<int>(std::lround(kClearColumnsAtTheEnd * scale));
    if (!DrawnOn(window, QRect(rect.topLeft(), QSize(indicator, rect.height()))))
        return testing::AssertionFailure() << control.name << ": no indicator";
    if (!HasDarkPixel(window, rect.adjusted(indicator, 0, 0, 0)))
        return testing::AssertionFailure() << control.name << ": no caption";
    if (HasDarkPixel(window, QRect(rect.right() - clear + 1, rect.top(), clear, rect.height())))
        return testing::AssertionFailure() << control.name << ": the caption runs into the control's right edge";
    return testing::AssertionSuccess();
}

// The board of `game` as the window shows it at `scale`, beside the panel,
// drawn at the screen's resolution: at a whole-number scale each board
// pixel an N x N block, at any other only the board's colours and every
// outline as wide as the scale rounds to (at least one device pixel).
testing::AssertionResult ShowsGameAt(const QImage &window, const GameModel &game, double scale)
{
    const BoardView view = FindBoard(window, scale);
    if (view.origin.isNull())
        return testing::AssertionFailure() << "no board beside the panel";
    if (view.origin.y() != 0 || std::abs(view.origin.x() - kBoardLeft * scale) > 1)
        return testing::AssertionFailure() << "the board begins at (" << view.origin.x() << "," << view.origin.y()
                                           << "), not beside the panel";
    if (scale == std::floor(scale))
        return ShowsBoard(window, game, view);
    if (testing::AssertionResult colours = ShowsOnlyBoardColours(window, game, view); !colours)
        return colours;
    return ShowsEvenOutlines(window, game, view, std::max(1, static_cast<int>(std::lround(scale))));
}

// The first game as the window shows it at `scale`: every caption whole,
// the board of five disks on rod A beside the panel.
testing::AssertionResult ShowsFirstGameAt(const QImage &window, double scale)
{
    for (const Captioned &control : kCaptioned)
        if (testing::AssertionResult whole = CaptionWhole(window, control, scale); !whole)
            return whole;
    return ShowsGameAt(window, GameModel::Start(5), scale);
}

// Every board pixel of `picture` (at a whole-number scale) outside the
// letters is the pixel of its block in `reference` (at scale 1); the
// letters are drawn anew in a font of the device size, not enlarged.
testing::AssertionResult BoardIsBlocksOf(const QImage &reference, const QImage &picture, const BoardView &view)
{
    const int n = static_cast<int>(view.scale);
    int differ = 0;
    std::string first;
    for (int y = 0; y < kBoardHeight; ++y) {
        if (y >= kLetterRowsTop && y <= kLetterRowsBottom)
            continue;
        for (int x = 0; x < kBoardWidth; ++x) {
            const QRgb expected = reference.pixel(kBoardLeft + x, y);
            const QRect block = view.block(x, y);
            for (int dy = block.top(); dy <= block.bottom(); ++dy)
                for (int dx = block.left(); dx <= block.right(); ++dx)
                    if (picture.pixel(dx, dy) != expected && differ++ == 0)
                        first = "board (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    if (differ > 0)
        return testing::AssertionFailure() << differ << " device pixels differ from their block at scale 1, first at "
                                           << first;
    for (int rod = 1; rod <= 3; ++rod) {
        const int centre = rod * kColumnSpacing;
        int inkOne = 0, inkScaled = 0, mixedBlocks = 0;
        for (int y = kLetterRowsTop; y <= kLetterRowsBottom; ++y)
            for (int x = centre - 20; x < centre + 20; ++x) {
                inkOne += QColor(reference.pixel(kBoardLeft + x, y)) != kWhite;
                const QRect block = view.block(x, y);
                bool mixed = false;
                for (int dy = block.top(); dy <= block.bottom(); ++dy)
                    for (int dx = block.left(); dx <= block.right(); ++dx) {
                        inkScaled += QColor(picture.pixel(dx, dy)) != kWhite;
                        mixed = mixed || picture.pixel(dx, dy) != picture.pixel(block.topLeft());
                    }
                mixedBlocks += mixed;
            }
        if (inkOne < 30 || inkScaled < inkOne * n * n / 2 || inkScaled > inkOne * n * n * 4 / 3)
            return testing::AssertionFailure() << "letter " << rod << ": ink " << inkScaled << " at scale " << n
                                               << ", " << inkOne << " at scale 1";
        if (mixedBlocks < 5)
            return testing::AssertionFailure() << "letter " << rod << " is its picture at scale 1 enlarged";
    }
    return testing::AssertionSuccess();
}

// The first picture of the program started with the screen's DPI set to
// `dpi` and the environment's scale factor `factor` (none if empty), at
// the scale that fits the screen.
QImage FirstPictureAt(int dpi, const QString &factor = {})
{
    const QString error = SetXResource("Xft.dpi", QByteArray::number(dpi));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    GameWindow game;
    if (!factor.isEmpty())
        game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), factor);
    EXPECT_TRUE(game.start());
    const double scale = FittedScale(ScreenSize(), dpi / 96.0, factor.isEmpty() ? 1.0 : factor.toDouble());
    QImage picture;
    EXPECT_TRUE(game.waitForPicture(
        [scale](const QImage &p) { return ShowsGameAt(p, GameModel::Start(5), scale); }, &picture))
        << "at " << dpi << " dpi";
    return picture;
}

// Whether `picture` is `reference`, pixel for pixel.
testing::AssertionResult SamePicture(const QImage &picture, const QImage &reference)
{
    if (picture.size() != reference.size())
        return testing::AssertionFailure() << "a window of " << picture.width() << "x" << picture.height() << ", not "
                                           << reference.width() << "x" << reference.height();
    int differ = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differ += picture.pixel(x, y) != reference.pixel(x, y);
    if (differ > 0)
        return testing::AssertionFailure() << differ << " pixels differ";
    return testing::AssertionSuccess();
}

// The window at the scale of a desktop: the size, the captions and the
// board; at a whole-number scale, the board against the picture at 1.
void ExpectWindowAtScale(GameWindow &game, double scale)
{
    ASSERT_TRUE(game.start());
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(scale));
    QImage picture;
    EXPECT_TRUE(game.waitForPicture([scale](const QImage &p) { return ShowsFirstGameAt(p, scale); }, &picture));
    if (scale == std::floor(scale) && !picture.isNull()) {
        const QImage reference = FirstPictureAt(96);
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(BoardIsBlocksOf(reference, picture, FindBoard(picture, scale)));
    }
}

class Dpi : public testing::TestWithParam<int> {
protected:
    void TearDown() override { SetXResource("Xft.dpi", "96"); }
};

// The desktop's DPI setting (Xft.dpi, as KDE and GNOME on X11 write it)
// scales the whole window: at 192 DPI twice the pixels, every caption
// whole, the board at the screen's resolution.
TEST_P(Dpi, WindowFollowsTheDesktopsScaleWithEveryCaptionWhole)
{
    ASSERT_TRUE(SetXResource("Xft.dpi", QByteArray::number(GetParam())).isEmpty());
    GameWindow game;
    ExpectWindowAtScale(game, GetParam() / 96.0);
}

INSTANTIATE_TEST_SUITE_P(Screens, Dpi, testing::Values(120, 144, 192),
                         [](const auto &p) { return std::to_string(p.param) + "dpi"; });

// A font resolution at which the controls would be unusable, below 24 dpi
// (QT_FONT_DPI, or the desktop's Xft.dpi, which the tests set as an X
// resource, as xrdb does): the program starts and warns on stderr, naming
// what it ignores, and shows the window it shows without it, pixel for
// pixel: as at 96 dpi, or at the desktop's own scale where the setting it
// ignores is QT_FONT_DPI. With 6 dpi or less Qt 6.4's style would divide
// by zero painting the up-downs. From 24 dpi on, the setting is taken,
// without a warning: the window shows its board and every caption, beside
// indicators a few pixels wide.
struct FontDpiCase : hanoi::test::NamedCase {
    int desktopDpi;             // Xft.dpi
    const char *fontDpi;        // QT_FONT_DPI, or null
    const char *ignored;        // what the warning names, or null for none
};

// Every caption of the radio buttons and check boxes there, whatever the
// size the style gives the indicator before it, none cut by the control's
// right edge; the first game's board at scale 1.
testing::AssertionResult ShowsCaptionsAndFirstGame(const QImage &window)
{
    for (const Captioned &control : kCaptioned) {
        const QRect rect = control.rect;
        if (!HasDarkPixel(window, rect))
            return testing::AssertionFailure() << control.name << ": no caption";
        if (HasDarkPixel(window, QRect(rect.right() - kClearColumnsAtTheEnd + 1, rect.top(), kClearColumnsAtTheEnd,
                                       rect.height())))
            return testing::AssertionFailure() << control.name << ": the caption runs into the control's right edge";
    }
    return ShowsGameAt(window, GameModel::Start(5), 1.0);
}

class FontDpi : public testing::TestWithParam<FontDpiCase> {
protected:
    void TearDown() override { SetXResource("Xft.dpi", "96"); }
};

TEST_P(FontDpi, UnusableFontResolutionIsIgnoredWithAWarning)
{
    const FontDpiCase &c = GetParam();
    // The window without the setting: at the desktop's scale, 96 dpi where
    // the desktop's own resolution is what is ignored.
    QImage reference;
    if (c.ignored) {
        reference = FirstPictureAt(c.fontDpi ? c.desktopDpi : 96);
        ASSERT_FALSE(reference.isNull());
    }
    ASSERT_TRUE(SetXResource("Xft.dpi", QByteArray::number(c.desktopDpi)).isEmpty());
    GameWindow game;
    if (c.fontDpi)
        game.setEnvironment(QStringLiteral("QT_FONT_DPI"), QString::fromLatin1(c.fontDpi));
    ASSERT_TRUE(game.start());
    if (c.ignored) {
        EXPECT_TRUE(game.waitForPicture([&](const QImage &p) { return SamePicture(p, reference); }));
        EXPECT_TRUE(game.programOutput().contains(QStringLiteral("ignoring ") + QString::fromLatin1(c.ignored)))
            << game.programOutput().toStdString();
    }
    else {
        EXPECT_TRUE(game.waitForPicture(ShowsCaptionsAndFirstGame));
        EXPECT_FALSE(game.programOutput().contains(QStringLiteral("ignoring"))) << game.programOutput().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FontDpi,
    testing::Values(FontDpiCase{"XftDpi5", 5, nullptr, "the desktop's font resolution Xft.dpi"},
                    FontDpiCase{"FontDpi1", 96, "1", "QT_FONT_DPI=1"},
                    FontDpiCase{"FontDpi6", 96, "6", "QT_FONT_DPI=6"},
                    FontDpiCase{"FontDpi23", 96, "23", "QT_FONT_DPI=23"},
                    FontDpiCase{"FontDpi1AtXftDpi192", 192, "1", "QT_FONT_DPI=1"},
                    FontDpiCase{"FontDpi24", 96, "24", nullptr}),
    hanoi::test::CaseName);

// A scale factor the user sets (QT_SCALE_FACTOR) scales the window alike.
class ScaleFactor : public testing::TestWithParam<const char *> {};

TEST_P(ScaleFactor, WindowFollowsTheScaleFactorWithEveryCaptionWhole)
{
    GameWindow game;
    game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(GetParam()));
    ExpectWindowAtScale(game, QString::fromLatin1(GetParam()).toDouble());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaleFactor, testing::Values("1.5", "2"), [](const auto &p) {
    return "x" + QString::fromLatin1(p.param).remove(QLatin1Char('.')).toStdString();
});

// A scale below 1 the user sets is kept where Qt draws it (6.8): the
// window at three quarters, every caption whole, the board at the
// screen's resolution. Qt 6.4 draws no window below scale 1: there the
// window comes at 1, with a warning.
TEST(SmallScaleFactor, WindowComesAtTheScaleBelowOneWhereQtDrawsIt)
{
    GameWindow game;
    game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("0.75"));
    ASSERT_TRUE(game.start());
    const double scale = std::max(0.75, startup::kSmallestDrawnScale);
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(scale));
    EXPECT_TRUE(game.waitForPicture([scale](const QImage &p) { return ShowsFirstGameAt(p, scale); }));
    EXPECT_EQ(game.programOutput().contains(QStringLiteral("draws no window below scale 1")), scale != 0.75)
        << game.programOutput().toStdString();
}

// The window centred on a screen's area; along a side on which it is
// longer than the area, at the area's start.
QPoint CentredOn(const QRect &area, QSize window)
{
    return {area.left() + std::max(0, (area.width() - window.width()) / 2),
            area.top() + std::max(0, (area.height() - window.height()) / 2)};
}

// Whether a window at `scale` is at `expected`, as nearly as Qt places it:
// in whole logical pixels, so within a device pixel less than the scale,
// and below scale 1 within one device pixel.
testing::AssertionResult NearlyAt(QPoint at, QPoint expected, double scale)
{
    const int slack = scale < 1.0 ? 1 : static_cast<int>(std::ceil(scale)) - 1;
    if (std::abs(at.x() - expected.x()) > slack || std::abs(at.y() - expected.y()) > slack)
        return testing::AssertionFailure() << "at " << at.x() << "," << at.y() << ", not at " << expected.x() << ","
                                           << expected.y();
    return testing::AssertionSuccess();
}

// Where the window at the scale the desktop asks for would not fit the
// screen, it comes at the scale that fits (FittedScale), centred: all of
// it on the screen, with room for a frame.
void ExpectWindowFitsTheScreen(int dpi)
{
    ASSERT_TRUE(SetXResource("Xft.dpi", QByteArray::number(dpi)).isEmpty());
    const QSize screen = ScreenSize();
    ASSERT_TRUE(screen.isValid());
    GameWindow game;
    game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    ASSERT_TRUE(game.start());

    const double fit = FittedScale(screen, dpi / 96.0, 2.0);
    ASSERT_LT(fit, dpi / 96.0 * 2) << "the screen has room for the window at the desktop's scale";
    const QRect window = game.geometry();
    EXPECT_EQ(window.size(), WindowSizeAt(fit));
    // A screen smaller than the window at its smallest usable scale (or
    // than the window at 1, where Qt draws no window below 1) has it at its
    // start along the sides that are too short.
    EXPECT_TRUE(NearlyAt(window.topLeft(), CentredOn(QRect(QPoint(0, 0), screen), window.size()), fit));
    if (WindowFitsAt(screen, fit, dpi / 96.0)) {
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(window));
        EXPECT_TRUE(game.waitForPicture([fit](const QImage &p) { return ShowsFirstGameAt(p, fit); }));
    }
}

class Fit : public testing::TestWithParam<int> {
protected:
    void TearDown() override { SetXResource("Xft.dpi", "96"); }
};

TEST_P(Fit, WindowTooLargeForTheScreenComesAtTheScaleThatFits)
{
    ExpectWindowFitsTheScreen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, Fit, testing::Values(96, 192),
                         [](const auto &p) { return std::to_string(p.param) + "dpi"; });

// On a screen narrower than the window at half its size, the smallest at
// which it is usable: at that size, from the screen's left edge.
class FitTinyScreen : public Fit {};

TEST_P(FitTinyScreen, WindowComesAtHalfItsSizeFromTheLeftEdge)
{
    ExpectWindowFitsTheScreen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Screens, FitTinyScreen, testing::Values(96),
                         [](const auto &p) { return std::to_string(p.param) + "dpi"; });

// Screens smaller than the window at 100 % of the desktop's scale, as
// people have them; each suite runs on one X screen of these (the test
// reads which): a netbook's 1024 x 600, GNOME's X11 session at 150 % on a
// 1920 x 1080 monitor (a 1280 x 720 X screen), 800 x 600, a laptop's
// 1366 x 768 (where the window fits at 100 % and comes as ever), and
// 1920 x 1080 at Xft.dpi 144 (1280 x 720 of the desktop's pixels). The
// window comes at the scale that fits, below 1 where it must, and all of
// it, a window manager's frame included, lies on the screen: the first
// game drawn at the screen's resolution with every caption whole, and
// after a listed solve, the rod letters under the plate and the list's
// last line at the window's bottom edge.
class SmallScreen : public testing::Test {
protected:
    void TearDown() override
    {
        StopProcess(manager);
        SetXResource("Xft.dpi", "96");
    }

    void expectWholeWindow(int dpi, bool framed);

    QProcess manager;
};

// The rod letters under the plate, and the last line the list of moves
// shows (its bottom row, the window's last rows), at `scale`.
testing::AssertionResult ShowsLettersAndListsLastLine(const QImage &window, double scale)
{
    for (int rod = 1; rod <= 3; ++rod) {
        const QRect letter(kBoardLeft + rod * kColumnSpacing - 20, kLetterRowsTop, 40,
                           kLetterRowsBottom - kLetterRowsTop + 1);
        if (!HasDarkPixel(window, Scaled(letter, scale)))
            return testing::AssertionFailure() << "no letter under rod " << rod;
    }
    const QRect list = controls::kRect<"lb2">;
    const int lastRow = list.height() / controls::kListRowHeight - 1;
    const QRect line(list.left(), list.top() + lastRow * controls::kListRowHeight, list.width() - 20,
                     controls::kListRowHeight);
    if (!HasDarkPixel(window, Scaled(line, scale)))
        return testing::AssertionFailure() << "the list's last line (row " << lastRow + 1 << ") shows nothing";
    return testing::AssertionSuccess();
}

void SmallScreen::expectWholeWindow(int dpi, bool framed)
{
    ASSERT_TRUE(SetXResource("Xft.dpi", QByteArray::number(dpi)).isEmpty());
    const QRect screen(QPoint(0, 0), ScreenSize());
    ASSERT_TRUE(screen.isValid());
    if (framed) {
        ASSERT_TRUE(StartWindowManager(manager));
    }
    GameWindow game;
    ASSERT_TRUE(game.start());
    const double fit = FittedScale(screen.size(), dpi / 96.0);
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(fit)) << "at scale " << fit;
    // Centred on the screen, frame included once framed; at its start
    // where it is longer than the screen.
    QRect outer;
    ASSERT_TRUE(game.waitUntil([&]() -> testing::AssertionResult {
        QMargins extents;
        if (framed && (!FrameExtents(game.windowId(), &extents) || extents.isNull()))
            return testing::AssertionFailure() << "no frame yet";
        if (testing::AssertionResult read = game.refreshGeometry(); !read)
            return read;
        outer = game.geometry().marginsAdded(extents);
        return NearlyAt(outer.topLeft(), CentredOn(screen, outer.size()), fit) << " (the frame's top-left corner)";
    }));
    if (!screen.contains(outer)) {
        // Only where Qt draws no window below scale 1 (6.4): the window
        // comes at 1 from the screen's top, and its bottom lies below the
        // screen's edge.
        ASSERT_FALSE(WindowFitsAt(screen.size(), fit, dpi / 96.0))
            << "the window, frame included, from (" << outer.left() << "," << outer.top() << ") to ("
            << outer.right() << "," << outer.bottom() << "), beyond the screen's " << screen.width() << "x"
            << screen.height();
        ASSERT_EQ(fit, startup::kSmallestDrawnScale);
        GTEST_SKIP() << "Qt " << qVersion() << " draws no window below scale 1: the window at 1, frame included, is "
                     << outer.height() << " pixels high on a screen of " << screen.height();
    }
    game.setScale(fit);
    ASSERT_TRUE(game.waitForPicture([fit](const QImage &p) { return ShowsFirstGameAt(p, fit); }));

    // "Show list of moves", then "Solution": 31 moves, more than the list
    // shows.
    ASSERT_TRUE(game.click(QPoint(controls::kRect<"c12">.left() + 8, controls::kRect<"c12">.center().y())));
    ASSERT_TRUE(game.waitForPicture([&](const QImage &p) {
        return HasDarkPixel(p, Scaled(kListIndicator, fit)) ? testing::AssertionSuccess()
                                                            : testing::AssertionFailure() << "no tick";
    }));
    ASSERT_TRUE(game.click(controls::kRect<"Button2">.center()));
    QImage solved;
    EXPECT_TRUE(game.waitForPicture(
        [fit](const QImage &p) -> testing::AssertionResult {
            if (testing::AssertionResult board = ShowsGameAt(p, GameModel::TowerOn(3, 5), fit); !board)
                return board;
            return ShowsLettersAndListsLastLine(p, fit);
        },
        &solved, kSolveDeadlineMs));
}

TEST_F(SmallScreen, WindowIsWholeWithItsLettersAndTheListsLastLine)
{
    expectWholeWindow(96, false);
}

// The same framed by a window manager.
using SmallScreenFramed = SmallScreen;

TEST_F(SmallScreenFramed, WindowIsWholeWithItsLettersAndTheListsLastLine)
{
    expectWholeWindow(96, true);
}

// The same where the desktop's scale is 150 % (Xft.dpi 144), the window's
// 100 % 1.5 device pixels a logical one.
using SmallScreenAt144Dpi = SmallScreen;

TEST_F(SmallScreenAt144Dpi, WindowIsWholeWithItsLettersAndTheListsLastLine)
{
    expectWholeWindow(144, false);
}

using SmallScreenFramedAt144Dpi = SmallScreen;

TEST_F(SmallScreenFramedAt144Dpi, WindowIsWholeWithItsLettersAndTheListsLastLine)
{
    expectWholeWindow(144, true);
}

// The up-downs, the edits and the list of moves at a fractional scale:
// the arrows step, typed numbers count, the list shows its rows whole.
TEST(ScaledControls, UpDownEditAndListWorkAtOneAndAHalf)
{
    const double scale = 1.5;
    GameWindow game;
    game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    game.setScale(scale);
    ASSERT_TRUE(game.start());
    auto showsGame = [scale](int disks) {
        return [scale, disks](const QImage &p) -> testing::AssertionResult {
            const BoardView view = FindBoard(p, scale);
            if (view.origin.isNull())
                return testing::AssertionFailure() << "no board";
            if (testing::AssertionResult colours = ShowsOnlyBoardColours(p, GameModel::Start(disks), view); !colours)
                return colours;
            return ShowsEvenOutlines(p, GameModel::Start(disks), view, 2);
        };
    };
    ASSERT_TRUE(game.waitForPicture(showsGame(5)));

    const QPoint upArrow(controls::kRect<"UpDown1">.center().x(), controls::kRect<"UpDown1">.top() + 5);
    ASSERT_TRUE(game.click(upArrow));
    EXPECT_TRUE(game.waitForPicture(showsGame(6))) << "six disks after a step up";

    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit1">, QStringLiteral("4")));
    ASSERT_TRUE(game.click(controls::kRect<"Button1">.center()));
    EXPECT_TRUE(game.waitForPicture(showsGame(4))) << "four disks typed, then Reset";

    // "Show list of moves", then "Solution": 15 moves, one row each.
    ASSERT_TRUE(game.click(QPoint(controls::kRect<"c12">.left() + 8, controls::kRect<"c12">.center().y())));
    ASSERT_TRUE(game.waitForPicture([&](const QImage &p) {
        return HasDarkPixel(p, Scaled(kListIndicator, scale)) ? testing::AssertionSuccess()
                                                              : testing::AssertionFailure() << "no tick";
    }));
    ASSERT_TRUE(game.click(controls::kRect<"Button2">.center()));
    EXPECT_TRUE(game.waitForPicture(
        [&](const QImage &p) -> testing::AssertionResult {
            for (int row = 0; row < 16; ++row) {
                const QRect line(controls::kRect<"lb2">.left(),
                    controls::kRect<"lb2">.top() + row * controls::kListRowHeight, controls::kRect<"lb2">.width() - 20,
                    controls::kListRowHeight);
                if (HasDarkPixel(p, Scaled(line, scale)) != (row < 15))
                    return testing::AssertionFailure() << "row " << row + 1 << (row < 15 ? " empty" : " not empty");
            }
            // The tower of four on rod C.
            const GameModel solved = GameModel::TowerOn(3, 4);
            return ShowsEvenOutlines(p, solved, FindBoard(p, scale), 2);
        },
        nullptr, kSolveDeadlineMs))
        << "fifteen listed moves";
}


// A window manager frames the window once it is shown; the whole window,
// frame included, ends up centred on the screen.
class WindowManager : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartWindowManager(manager)); }
    void TearDown() override { StopProcess(manager); }

    QProcess manager;
};

// The frame a window manager puts around the window of the program started
// with QT_SCALE_FACTOR `factor`, once the whole window, frame included, is
// centred on the screen, and the window at `scale`.
void ExpectFramedWindowCentred(double factor, double scale)
{
    const QSize screen = ScreenSize();
    ASSERT_TRUE(screen.isValid());
    GameWindow game;
    if (factor != 1.0)
        game.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor));
    ASSERT_TRUE(game.start());

    EXPECT_TRUE(game.waitUntil([&]() -> testing::AssertionResult {
        QMargins extents;
        if (!FrameExtents(game.windowId(), &extents) || extents.isNull())
            return testing::AssertionFailure() << "no frame yet";
        if (testing::AssertionResult read = game.refreshGeometry(); !read)
            return read;
        const QRect frame = game.geometry().marginsAdded(extents);
        return NearlyAt(frame.topLeft(), CentredOn(QRect(QPoint(0, 0), screen), frame.size()), scale)
            << " (the frame's top-left corner)";
    }));
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(scale));
    EXPECT_TRUE(game.waitForPicture([scale](const QImage &p) { return ShowsFirstGameAt(p, scale); }));
}

TEST_F(WindowManager, FramedWindowIsCentredFrameIncluded)
{
    ExpectFramedWindowCentred(1.0, 1.0);
}

// The same at twice the size.
using WindowManagerAtTwice = WindowManager;

TEST_F(WindowManagerAtTwice, FramedWindowIsCentredFrameIncluded)
{
    ExpectFramedWindowCentred(2.0, 2.0);
}

// A window too large for the screen at twice its size comes at the scale
// that fits with room for a frame; the frame it gets is centred with it.
using WindowManagerFit = WindowManager;

TEST_F(WindowManagerFit, FramedWindowComesAtTheScaleThatFitsWithItsFrame)
{
    const QSize screen = ScreenSize();
    ASSERT_TRUE(screen.isValid());
    const double fit = FittedScale(screen, 1.0, 2.0);
    ASSERT_GT(fit, 1.0);
    ExpectFramedWindowCentred(2.0, fit);
}

// Started on a desktop at 288 DPI before any window manager, the window
// fitted to the screen; the player chooses four rods, types 8 into Disks
// and ticks "Animated moves"; then, within three seconds of the window's
// first showing, a window manager starts and frames the window. The
// program goes on as it was: the window keeps its size and shows the
// choices, and all of it, frame included, lies on the screen.
class WindowManagerLate : public testing::Test {
protected:
    void TearDown() override
    {
        StopProcess(manager);
        SetXResource("Xft.dpi", "96");
    }

    QProcess manager;
};

// The indicators of the rods' radio buttons and of the box "Animated
// moves" (window pixels at 1), without their captions, round which the
// focus is drawn: a checked one has a dark dot or tick.
const QRect kThreeRodsIndicator(
    controls::kRect<"R1">.topLeft(), QSize(kIndicatorColumns, controls::kRect<"R1">.height()));
const QRect kFourRodsIndicator(
    controls::kRect<"R2">.topLeft(), QSize(kIndicatorColumns, controls::kRect<"R2">.height()));
const QRect kAnimatedIndicator(
    controls::kRect<"CB1">.topLeft(), QSize(kIndicatorColumns, controls::kRect<"CB1">.height()));

// How many rods the board of a picture at `scale` shows: the most runs of
// the rods' colour along one of its rows.
int RodsShown(const QImage &window, double scale)
{
    const QRect board = Scaled(QRect(kBoardLeft, 0, kBoardWidth, kBoardHeight), scale).intersected(window.rect());
    int most = 0;
    for (int y = board.top(); y <= board.bottom(); ++y) {
        int runs = 0;
        bool inRod = false;
        for (int x = board.left(); x <= board.right(); ++x) {
            const bool rod = QColor(window.pixel(x, y)) == kRodFill;
            runs += rod && !inRod;
            inRod = rod;
        }
        most = std::max(most, runs);
    }
    return most;
}

// The window at `scale` shows the player's choices: four rods, the radio
// button of four rods checked and not that of three, "Animated moves"
// ticked, and in Disks another number than in `fresh`, its first picture.
testing::AssertionResult ShowsChoices(const QImage &picture, const QImage &fresh, double scale)
{
    if (const int rods = RodsShown(picture, scale); rods != 4)
        return testing::AssertionFailure() << rods << " rods on the board";
    if (HasDarkPixel(picture, Scaled(kThreeRodsIndicator, scale))
        || !HasDarkPixel(picture, Scaled(kFourRodsIndicator, scale)))
        return testing::AssertionFailure() << "the radio button of four rods is not the checked one";
    if (!HasDarkPixel(picture, Scaled(kAnimatedIndicator, scale)))
        return testing::AssertionFailure() << "\"Animated moves\" is not ticked";
    const QRect disks = Scaled(controls::kRect<"Edit1">.adjusted(3, 3, -3, -3), scale);
    if (picture.copy(disks) == fresh.copy(disks))
        return testing::AssertionFailure() << "Disks shows the number it started with";
    return testing::AssertionSuccess();
}

TEST_F(WindowManagerLate, FramesTheFittedWindowAndKeepsThePlayersChoices)
{
    ASSERT_TRUE(SetXResource("Xft.dpi", "288").isEmpty());
    ASSERT_FALSE(WindowManagerRunning());
    const QSize screen = ScreenSize();
    ASSERT_TRUE(screen.isValid());
    GameWindow game;
    ASSERT_TRUE(game.start());
    QElapsedTimer shown;
    shown.start();
    const double fit = FittedScale(screen, 3.0);
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(fit));
    // The player works with the window at the scale it comes at.
    const double scale = double(game.geometry().width()) / kWindowWidth;
    game.setScale(scale);
    // Painted: the board beside the panel, the radio button of three rods
    // checked.
    QImage fresh;
    ASSERT_TRUE(game.waitForPicture(
        [scale](const QImage &p) {
            return RodsShown(p, scale) == 3 && HasDarkPixel(p, Scaled(kThreeRodsIndicator, scale))
                ? testing::AssertionSuccess()
                : testing::AssertionFailure() << "not painted yet";
        },
        &fresh));

    ASSERT_TRUE(game.click(QPoint(controls::kRect<"R2">.left() + 8, controls::kRect<"R2">.center().y())));
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit1">, QStringLiteral("8")));
    ASSERT_TRUE(game.click(QPoint(controls::kRect<"CB1">.left() + 8, controls::kRect<"CB1">.center().y())));
    // The pointer off the window, so that no control shows it hovering.
    ASSERT_GT(game.geometry().left(), 0);
    ASSERT_TRUE(MovePointer(QPoint(0, 0)).isEmpty());
    ASSERT_TRUE(game.waitForPicture([&](const QImage &p) { return ShowsChoices(p, fresh, scale); }));

    ASSERT_TRUE(StartWindowManager(manager));
    ASSERT_LT(shown.elapsed(), startup::kFrameWaitMs) << "the window manager came after the program stopped "
                                                           "watching for its frame";
    EXPECT_TRUE(game.waitUntil([&]() -> testing::AssertionResult {
        if (testing::AssertionResult found = game.findWindow(); !found)
            return found;
        QMargins extents;
        if (!FrameExtents(game.windowId(), &extents) || extents.isNull())
            return testing::AssertionFailure() << "no frame yet";
        const QRect frame = game.geometry().marginsAdded(extents);
        if (!QRect(QPoint(0, 0), screen).contains(frame))
            return testing::AssertionFailure() << "frame at " << frame.x() << "," << frame.y() << ", "
                                               << frame.width() << "x" << frame.height() << ", off the screen";
        // Centred again, frame included, however late the frame came.
        return NearlyAt(frame.topLeft(), CentredOn(QRect(QPoint(0, 0), screen), frame.size()), scale)
            << " (the frame's top-left corner)";
    }));
    EXPECT_EQ(game.geometry().size(), WindowSizeAt(scale)) << "the window has changed its size";
    const double scaleNow = double(game.geometry().width()) / kWindowWidth;
    EXPECT_TRUE(game.waitForPicture([&](const QImage &p) { return ShowsChoices(p, fresh, scaleNow); }));
}

// Two monitors side by side on one X screen, as RandR describes them
// (xrandr --setmonitor): a large one at the left, the primary, and a small
// one at the right, their top edges level. The window opens on the monitor
// under the pointer (the primary where the pointer is on none), fitted to
// that monitor and centred on it.
const QRect kLeftMonitor(0, 0, 2560, 1600);
const QRect kRightMonitor(2560, 0, 1280, 1024);

struct MonitorCase : hanoi::test::NamedCase {
    QPoint pointer;
    QRect monitor; // the one the window opens on
};

class TwoMonitors : public testing::TestWithParam<MonitorCase> {
protected:
    static void SetUpTestSuite()
    {
        // The right one first: the primary is not simply the first.
        for (const QStringList &arguments :
             {QStringList{QStringLiteral("--setmonitor"), QStringLiteral("right"), MonitorText(kRightMonitor),
                          QStringLiteral("none")},
              QStringList{QStringLiteral("--setmonitor"), QStringLiteral("left"), MonitorText(kLeftMonitor),
                          QStringLiteral("screen")},
              QStringList{QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--primary")}}) {
            const ToolResult set = RunTool(QStringLiteral("xrandr"), arguments);
            if (!set.ok())
                setUpError() = set.describe(QStringLiteral("xrandr"), arguments);
        }
    }
    void SetUp() override { ASSERT_TRUE(setUpError().isEmpty()) << setUpError().toStdString(); }
    void TearDown() override { SetXResource("Xft.dpi", "96"); }

    // A monitor as xrandr takes it: width/mm x height/mm + x + y.
    static QString MonitorText(const QRect &monitor)
    {
        return QStringLiteral("%1/%2x%3/%4+%5+%6")
            .arg(monitor.width())
            .arg(monitor.width() * 254 / 960)
            .arg(monitor.height())
            .arg(monitor.height() * 254 / 960)
            .arg(monitor.x())
            .arg(monitor.y());
    }
    static QString &setUpError()
    {
        static QString error;
        return error;
    }
};

TEST_P(TwoMonitors, WindowOpensFittedAndCentredOnOneMonitor)
{
    const MonitorCase &c = GetParam();
    ASSERT_TRUE(SetXResource("Xft.dpi", "192").isEmpty());
    ASSERT_TRUE(MovePointer(c.pointer).isEmpty());
    GameWindow game;
    ASSERT_TRUE(game.start());
    const double fit = FittedScale(c.monitor.size(), 2.0);
    const QSize size = WindowSizeAt(fit);
    EXPECT_EQ(game.geometry().size(), size);
    EXPECT_TRUE(c.monitor.contains(game.geometry()));
    EXPECT_TRUE(NearlyAt(game.geometry().topLeft(), CentredOn(c.monitor, size), fit));
    EXPECT_TRUE(game.waitForPicture([fit](const QImage &p) { return ShowsFirstGameAt(p, fit); }));
}

INSTANTIATE_TEST_SUITE_P(Desktops, TwoMonitors,
                         testing::Values(MonitorCase{"PointerOnTheLargeMonitor", {1280, 800}, kLeftMonitor},
                                         MonitorCase{"PointerOnTheSmallMonitor", {3200, 500}, kRightMonitor},
                                         MonitorCase{"PointerOnNoMonitor", {3200, 1300}, kLeftMonitor}),
                         hanoi::test::CaseName);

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
