// The built program on the desktops people use, each headless in a session
// of its own (Compositors.h): GNOME Shell with the game on Wayland and
// through Xwayland, and KWin with the game on Wayland, at scale 1, 2 and
// a fractional scale. On each the window shows whole on the output below
// the desktop's panel, framed as the layout asks (its title, its icon and
// a close button, nothing that resizes it), with the picture the game draws
// on Xvfb at that scale; its keys play and its close button closes it.
// Usage: desktops_tests [--program <path of tower-of-hanoi>] [gtest flags]
#include "../support/NamedCases.h"

#include "BoardPicture.h"
#include "Compositors.h"
#include "ProgramUnderTest.h"
#include "ScreenFit.h"

#include "platform/QtVersions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace realwindow {
namespace {

// What the window's frame shows on a desktop.
enum class Frame {
    OwnBar,       // the window's own title bar: the compositor draws none
    MutterFrame,  // mutter's frame of an X11 window
    KwinFrame,    // KWin's frame (Breeze) of a Wayland window
};

struct DesktopCase : hanoi::test::NamedCase {
    DesktopSetup setup;
    Frame frame;
};

// The output's sizes: room for the window at each scale with a frame and
// the panel (1024 x 780 logical pixels at least), a whole number of
// logical pixels at the fractional one.
const QSize kOutputAtOne(1920, 1080);
const QSize kOutputAtTwo(2560, 1600);
const QSize kOutputAtOneAndAHalf(2400, 1500);

const DesktopCase kCases[] = {
    {"GnomeWaylandAtOne", {DesktopShell::GnomeShell, false, 1.0, kOutputAtOne}, Frame::OwnBar},
    {"GnomeWaylandAtTwo", {DesktopShell::GnomeShell, false, 2.0, kOutputAtTwo}, Frame::OwnBar},
    {"GnomeWaylandAtOneAndAHalf", {DesktopShell::GnomeShell, false, 1.5, kOutputAtOneAndAHalf}, Frame::OwnBar},
    {"GnomeWaylandWithoutPortalAtOne", {DesktopShell::GnomeShell, false, 1.0, kOutputAtOne, false}, Frame::OwnBar},
    {"GnomeXwaylandAtOne", {DesktopShell::GnomeShell, true, 1.0, kOutputAtOne}, Frame::MutterFrame},
    {"GnomeXwaylandAtTwo", {DesktopShell::GnomeShell, true, 2.0, kOutputAtTwo}, Frame::MutterFrame},
    {"GnomeXwaylandAtOneAndAHalf", {DesktopShell::GnomeShell, true, 1.5, kOutputAtOneAndAHalf}, Frame::MutterFrame},
    {"KwinWaylandAtOne", {DesktopShell::Kwin, false, 1.0, kOutputAtOne}, Frame::KwinFrame},
    {"KwinWaylandAtTwo", {DesktopShell::Kwin, false, 2.0, kOutputAtTwo}, Frame::KwinFrame},
    {"KwinWaylandAtOneAndAHalf", {DesktopShell::Kwin, false, 1.5, kOutputAtOneAndAHalf}, Frame::KwinFrame},
};

bool Fractional(double scale)
{
    return scale != std::floor(scale);
}

// Whether the game draws the window at the output's own resolution: at a
// whole-number scale always (on Xwayland with the DPI the desktop sets); at
// a fractional one only a Wayland game whose Qt takes fractional scales.
// Otherwise the compositor resizes the game's picture (Qt 6.4 draws at 2,
// an X11 program at 1 on a logical layout) and it comes soft.
bool DrawnAtDevicePixels(const DesktopSetup &setup)
{
    return !Fractional(setup.scale) || (!setup.xwayland && HANOI_QT_HAS_WAYLAND_FRACTIONAL_SCALE);
}

int Round(double v)
{
    return static_cast<int>(std::lround(v));
}

int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The window's client area on the output, found where the side panel's
// grey meets the board's white. A resized picture blends the two colours
// over a device pixel or two, so the meeting may lie across such pixels.
std::optional<QRect> FindClientArea(const QImage &shot, double scale, bool exact)
{
    const QSize size = WindowSizeAt(scale);
    if (exact) {
        const BoardView view = FindBoard(shot, scale);
        if (view.origin.isNull())
            return std::nullopt;
        return QRect(QPoint(view.origin.x() - Round(kBoardLeft * scale), view.origin.y()), size);
    }
    const int panel = Round(kBoardLeft * scale);
    for (int y = 0; y + size.height() / 2 < shot.height(); ++y)
        for (int x = panel; x + 8 < shot.width(); ++x) {
            if (ColourDistance(shot.pixel(x, y), kPanel.rgb()) > 6)
                continue;
            int white = x + 1;
            while (white <= x + 3 && shot.pixel(white, y) != kWhite.rgb())
                ++white;
            if (white > x + 3)
                continue;
            // A board of white under it and a panel of grey back to the
            // window's left edge.
            const int left = white - panel;
            if (ColourDistance(shot.pixel(left + 2, y + 2), kPanel.rgb()) > 6
                || shot.pixel(white + 20, y + 20) != kWhite.rgb())
                continue;
            return QRect(QPoint(left, y), size);
        }
    return std::nullopt;
}

// A board pictured by a compositor that resized the game's picture: every
// disk's fill and every empty level's rod in their colours, the ground
// white, checked where they are wide enough to keep their colour.
testing::AssertionResult ShowsBoardSoftly(const QImage &shot, const GameModel &board, QPoint origin, double scale)
{
    const BoardPlaces places(board);
    std::string faults;
    int checked = 0;
    const auto expect = [&](int x, int y, QRgb colour, const std::string &what) {
        ++checked;
        const QPoint at(origin.x() + Round((x + 0.5) * scale), origin.y() + Round((y + 0.5) * scale));
        if (!shot.rect().contains(at) || ColourDistance(shot.pixel(at), colour) > 30)
            faults += "\n  " + what + ": " + ColourText(shot.pixel(at)) + ", not " + ColourText(colour);
    };
    for (int rod = 1; rod <= places.rods(); ++rod) {
        const std::vector<int> &disks = board.rod(rod);
        for (int level = 1; level <= board.disks(); ++level) {
            const std::string where = " at level " + std::to_string(level) + " of rod " + std::to_string(rod);
            if (level <= static_cast<int>(disks.size())) {
                const int disk = disks[static_cast<std::size_t>(level - 1)];
                const QRect r = places.diskRect(rod, level, disk);
                const int midY = r.top() + r.height() / 2;
                for (const int x : {r.left() + 4, r.center().x() - 10, r.right() - 4})
                    expect(x, midY, places.diskColor(disk), "disk " + std::to_string(disk) + where);
            } else {
                expect(places.rodCentre(rod), places.levelMiddle(level), kRodFill.rgb(), "the rod" + where);
                expect(places.rodCentre(rod) + 30, places.levelMiddle(level), kWhite.rgb(), "beside the rod" + where);
            }
        }
    }
    for (const QPoint p : {QPoint(10, 10), QPoint(406, 20), QPoint(10, 400), QPoint(800, 660)})
        expect(p.x(), p.y(), kWhite.rgb(), "the ground");
    if (!faults.empty())
        return testing::AssertionFailure() << "the board differs:" << faults;
    return testing::AssertionSuccess() << checked << " places as expected";
}

// The picture of the board at the setup's scale, as the X11 tests check it:
// where the game draws at the output's resolution, every spot's device
// pixels at a whole-number scale, and at a fractional one (where a logical
// pixel has no whole block of device pixels) the places softly, then the
// board's own colours alone and even outlines; else, where the compositor
// resized the picture, the places softly.
testing::AssertionResult ShowsBoardAt(const QImage &shot, const GameModel &board, const QRect &client,
                                      const DesktopSetup &setup)
{
    const QPoint origin(client.left() + Round(kBoardLeft * setup.scale), client.top());
    if (!DrawnAtDevicePixels(setup))
        return ShowsBoardSoftly(shot, board, origin, setup.scale);
    BoardView view;
    view.origin = origin;
    view.scale = setup.scale;
    const testing::AssertionResult places =
        Fractional(setup.scale) ? ShowsBoardSoftly(shot, board, origin, setup.scale) : ShowsBoard(shot, board, view);
    if (!places)
        return places;
    const QImage window = shot.copy(client);
    BoardView inWindow = view;
    inWindow.origin = origin - client.topLeft();
    if (testing::AssertionResult colours = ShowsOnlyBoardColours(window, board, inWindow); !colours)
        return colours;
    return ShowsEvenOutlines(window, board, inWindow, std::max(1, Round(setup.scale)));
}

// What a title bar shows, read from its pixels: the bar's rows and
// background, and the marks on it (letters, icons, buttons) as runs of
// columns, left to right.
struct TitleBarMarks {
    QRect bar;
    QRgb background = 0;
    std::vector<std::pair<int, int>> marks; // first and last column of each
};

// The title bar over the client area: the rows above it in the colour of
// the bar's own ground (read just above the client area, left of a title
// in the middle and right of one at the left end), up to the panel
// (`ceiling`) and at most 64 logical pixels; shadows and the desktop lie
// beyond. Its marks are columns with pixels far from the bar's most
// common colour, a run of them broken by gaps wider than 3 logical pixels
// (so that a word's letters make one mark, and buttons several).
TitleBarMarks ReadTitleBar(const QImage &shot, const QRect &client, double scale, int ceiling)
{
    TitleBarMarks read;
    const int probe = client.left() + client.width() * 2 / 5;
    const int below = client.top() - std::max(2, Round(3 * scale));
    if (below <= ceiling)
        return read;
    // From there up: the rows next to the client area may blend into it
    // where the compositor resized the picture.
    const QRgb ground = shot.pixel(probe, below);
    int top = below;
    while (top > ceiling && client.top() - top < Round(64 * scale) && ColourDistance(shot.pixel(probe, top - 1), ground) < 40)
        --top;
    read.bar = QRect(QPoint(client.left(), top), QPoint(client.right(), client.top() - 1));
    if (read.bar.height() <= 0)
        return read;
    std::map<QRgb, int> counts;
    for (int y = read.bar.top(); y <= read.bar.bottom(); ++y)
        for (int x = read.bar.left(); x <= read.bar.right(); ++x)
            ++counts[shot.pixel(x, y)];
    read.background = std::max_element(counts.begin(), counts.end(), [](const auto &a, const auto &b) {
                          return a.second < b.second;
                      })->first;
    // The bar's middle half of rows: titles and buttons lie there, borders,
    // highlights and rounded corners (where the desktop shows) off it.
    const int inset = std::max(2, Round(2 * scale));
    const int gap = Round(3 * scale);
    int runStart = -1;
    int lastInk = -1;
    for (int x = read.bar.left() + inset; x <= read.bar.right() - inset; ++x) {
        bool ink = false;
        for (int y = read.bar.top() + read.bar.height() / 4; y <= read.bar.bottom() - read.bar.height() / 4 && !ink; ++y)
            ink = ColourDistance(shot.pixel(x, y), read.background) > 90;
        if (!ink)
            continue;
        if (runStart >= 0 && x - lastInk > gap + 1) {
            read.marks.push_back({runStart, lastInk});
            runStart = -1;
        }
        if (runStart < 0)
            runStart = x;
        lastInk = x;
    }
    if (runStart >= 0)
        read.marks.push_back({runStart, lastInk});
    return read;
}

// The marks in the right eighth of the bar: its buttons (a title, left or
// centred, ends well before).
std::vector<std::pair<int, int>> Buttons(const TitleBarMarks &read)
{
    std::vector<std::pair<int, int>> buttons;
    const int from = read.bar.right() - read.bar.width() / 8;
    for (const auto &mark : read.marks)
        if (mark.first >= from)
            buttons.push_back(mark);
    return buttons;
}

// The marks' columns, for failure messages.
std::string MarksText(const std::vector<std::pair<int, int>> &marks)
{
    std::string text;
    for (const auto &mark : marks)
        text += " " + std::to_string(mark.first) + "-" + std::to_string(mark.second);
    return text;
}

// Whether the star's orange shows in `area`: the window's icon.
bool ShowsStar(const QImage &shot, const QRect &area)
{
    int orange = 0;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            orange += qRed(p) > 170 && qGreen(p) > 60 && qGreen(p) < 200 && qBlue(p) < 90 && qRed(p) - qBlue(p) > 120;
        }
    return orange >= 6;
}

// The height of GNOME Shell's top bar: the dark rows from the output's top,
// at the right end of the bar, clear of its texts.
int TopBarHeight(const QImage &shot)
{
    const int probe = shot.width() * 3 / 4;
    int height = 0;
    while (height < shot.height() && qGray(shot.pixel(probe, height)) < 40)
        ++height;
    return height;
}

// The sizes the game announced to the compositor for its window, and the
// window's geometry, from the last of its requests in its Wayland log; an
// invalid size for one it did not send.
struct AnnouncedSizes {
    QSize minimum;
    QSize maximum;
    QSize geometry;
};

AnnouncedSizes ReadAnnouncedSizes(const QString &log)
{
    AnnouncedSizes sizes;
    const auto last = [&log](const QString &request) {
        static const QString number = QStringLiteral("(-?\\d+)");
        const QRegularExpression pattern(QStringLiteral("-> \\w+[@#]\\d+\\.") + request + QStringLiteral("\\(")
                                         + (request == QLatin1String("set_window_geometry")
                                                ? number + QStringLiteral(", ") + number + QStringLiteral(", ")
                                                : QString())
                                         + number + QStringLiteral(", ") + number + QStringLiteral("\\)"));
        QSize found;
        for (QRegularExpressionMatchIterator it = pattern.globalMatch(log); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int count = match.lastCapturedIndex();
            found = QSize(match.captured(count - 1).toInt(), match.captured(count).toInt());
        }
        return found;
    };
    sizes.minimum = last(QStringLiteral("set_min_size"));
    sizes.maximum = last(QStringLiteral("set_max_size"));
    sizes.geometry = last(QStringLiteral("set_window_geometry"));
    return sizes;
}

// Whether the game's Wayland log shows the output's scale reaching it: a
// preferred fractional scale (in 120ths) where Qt takes them, else the
// output's whole-number scale, rounded up.
testing::AssertionResult ReceivedScale(const QString &log, double scale)
{
    static const QRegularExpression fractional(QStringLiteral("wp_fractional_scale_v1[@#]\\d+\\.preferred_scale\\((\\d+)\\)"));
    static const QRegularExpression whole(QStringLiteral("wl_output[@#]\\d+\\.scale\\((\\d+)\\)"));
    QString last;
    for (const QRegularExpression *pattern : {&fractional, &whole}) {
        for (QRegularExpressionMatchIterator it = pattern->globalMatch(log); it.hasNext();)
            last = it.next().captured(1);
        if (last.isEmpty())
            continue;
        const double received = pattern == &fractional ? last.toDouble() / 120 : last.toDouble();
        const double expected = pattern == &fractional ? scale : std::ceil(scale);
        if (std::abs(received - expected) < 1e-6)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the game got scale " << received << ", not " << expected;
    }
    return testing::AssertionFailure() << "the game got no scale";
}

// How often the game's log shows a request or an event.
int CountInLog(const QString &log, const QRegularExpression &what)
{
    int count = 0;
    for (QRegularExpressionMatchIterator it = what.globalMatch(log); it.hasNext(); it.next())
        ++count;
    return count;
}

class Desktops : public testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override
    {
        const DesktopSetup &setup = GetParam().setup;
        desktop_ = HeadlessDesktop::make(setup);
        // GNOME Shell reads the menu entries as it starts, as after a log-in.
        // On KWin the program is installed in the running session: KWin
        // looks up a Wayland window's icon when the window comes.
        if (setup.shell == DesktopShell::GnomeShell) {
            ASSERT_TRUE(desktop_->installForUser());
        }
        ASSERT_TRUE(desktop_->start());
        RecordProperty("desktop", desktop_->version().toStdString());
        if (!desktop_->takesScreenshots()) {
            // What can be seen without a picture: the game comes, gets the
            // output's scale and the keyboard, and Ctrl+Q ends it.
            ASSERT_TRUE(desktop_->startGame());
            ASSERT_TRUE(waitForLog(QRegularExpression(QStringLiteral("wl_keyboard[@#]\\d+\\.enter\\(")), 1))
                << "the game's window got no keyboard";
            EXPECT_TRUE(ReceivedScale(desktop_->gameLog(), setup.scale)) << desktop_->log();
            ASSERT_TRUE(desktop_->pressKeys({kKeyLeftCtrl, kKeyQ}));
            ASSERT_EQ(desktop_->waitForGameEnd(kDeadlineMs), 0) << "Ctrl+Q did not end the game" << desktop_->log();
            GTEST_SKIP() << desktop_->whyNoScreenshots().toStdString();
        }
        QString error;
        const QImage empty = desktop_->shot(&error);
        ASSERT_FALSE(empty.isNull()) << error.toStdString();
        ASSERT_EQ(empty.size(), setup.output) << "the output's device pixels";
        topBar_ = setup.shell == DesktopShell::GnomeShell ? TopBarHeight(empty) : 0;
        if (setup.shell == DesktopShell::Kwin) {
            // Played once from the build before it is installed, as a
            // player who then installs it would: KWin has shown a window of
            // it, and looked an icon up, before the icons are there. Ctrl+Q
            // ends that game.
            ASSERT_TRUE(desktop_->startGame());
            QRect client;
            QImage shot;
            ASSERT_TRUE(waitForBoard(GameModel::Start(5), &client, &shot)) << "the game before its install";
            ASSERT_TRUE(desktop_->pressKeys({kKeyLeftCtrl, kKeyQ}));
            ASSERT_EQ(desktop_->waitForGameEnd(kDeadlineMs), 0) << "Ctrl+Q did not end the game" << desktop_->log();
            ASSERT_TRUE(desktop_->installForUser());
        }
        ASSERT_TRUE(desktop_->startGame());
    }

    // Takes screenshots until `shows` accepts one, sleeping between them
    // until the game changes; *shot is the last.
    testing::AssertionResult waitForPicture(const std::function<testing::AssertionResult(const QImage &)> &shows,
                                            QImage *shot, int deadlineMs = kDeadlineMs)
    {
        const QDeadlineTimer deadline(deadlineMs);
        testing::AssertionResult last = testing::AssertionFailure() << "no screenshot taken";
        // The pointer off the window: a screenshot can take it away from
        // the window and give it back (GNOME Shell's flash), which the game
        // answers, and which would wake the wait again.
        if (testing::AssertionResult parked = desktop_->movePointer(QPoint(0, GetParam().setup.output.height() - 1));
            !parked)
            return parked;
        for (;;) {
            QString error;
            *shot = desktop_->shot(&error);
            if (shot->isNull())
                return testing::AssertionFailure() << error.toStdString();
            lastShot_ = *shot;
            last = shows(*shot);
            if (last)
                return last;
            if (!desktop_->gameRunning())
                return last << "\nthe program ended" << desktop_->log();
            if (deadline.hasExpired() || !desktop_->changes().wait(deadline))
                return last << desktop_->log();
        }
    }

    // The window showing the board of `board` at the setup's scale;
    // *client is where its client area lies.
    testing::AssertionResult waitForBoard(const GameModel &board, QRect *client, QImage *shot)
    {
        const DesktopSetup &setup = GetParam().setup;
        return waitForPicture(
            [&](const QImage &picture) -> testing::AssertionResult {
                const std::optional<QRect> found = FindClientArea(picture, setup.scale, DrawnAtDevicePixels(setup));
                if (!found)
                    return testing::AssertionFailure() << "no window of the game's look on the output";
                *client = *found;
                return ShowsBoardAt(picture, board, *client, setup);
            },
            shot);
    }

    // Sleeps until the game's log shows `what` at least `count` times.
    testing::AssertionResult waitForLog(const QRegularExpression &what, int count)
    {
        const QDeadlineTimer deadline(kDeadlineMs);
        while (CountInLog(desktop_->gameLog(), what) < count) {
            if (!desktop_->gameRunning() || !desktop_->changes().wait(deadline))
                return testing::AssertionFailure() << "the game's log shows " << what.pattern().toStdString() << " "
                                                   << CountInLog(desktop_->gameLog(), what) << " times, not "
                                                   << count << desktop_->log();
        }
        return testing::AssertionSuccess();
    }

    // The last screenshot and the game's whole log of a failed test, kept
    // for a look.
    void TearDown() override
    {
        if (!HasFailure() || !desktop_)
            return;
        const QString kept = QDir::temp().filePath(QStringLiteral("hanoi-desktops-") + QString::fromLatin1(GetParam().name));
        if (!lastShot_.isNull() && lastShot_.save(kept + QStringLiteral(".png")))
            std::fprintf(stderr, "the last screenshot: %s.png\n", qPrintable(kept));
        QFile log(kept + QStringLiteral(".log"));
        if (log.open(QIODevice::WriteOnly) && log.write(desktop_->gameLog().toLocal8Bit()) >= 0)
            std::fprintf(stderr, "the game's log: %s.log\n", qPrintable(kept));
    }

    std::unique_ptr<HeadlessDesktop> desktop_;
    QImage lastShot_;
    int topBar_ = 0; // GNOME Shell's top bar, in device pixels from the output's top
};

TEST_P(Desktops, WindowIsWholeFramedAsTheLayoutAsksAndPlays)
{
    const DesktopCase &c = GetParam();
    const DesktopSetup &setup = c.setup;
    const double scale = setup.scale;
    QRect client;
    QImage shot;
    ASSERT_TRUE(waitForBoard(GameModel::Start(5), &client, &shot)) << "the first game: five disks on rod A";

    // The frame over the client area: its title, its buttons, its icon.
    const TitleBarMarks bar = ReadTitleBar(shot, client, scale, topBar_);
    const QRect window = bar.bar.united(client);
    RecordProperty("client", std::to_string(client.width()) + "x" + std::to_string(client.height()));
    RecordProperty("frame", std::to_string(window.width()) + "x" + std::to_string(window.height()) + " at "
                                + std::to_string(window.left()) + "," + std::to_string(window.top()));
    RecordProperty("title bar", std::to_string(bar.bar.height()) + " high, " + std::to_string(Buttons(bar).size())
                                    + " buttons");
    ASSERT_GT(bar.bar.height(), Round(16 * scale)) << "no title bar above the window";
    // Whole on the output, below the desktop's panel.
    EXPECT_TRUE(QRect(QPoint(0, topBar_), QPoint(setup.output.width() - 1, setup.output.height() - 1)).contains(window))
        << "the window from (" << window.left() << "," << window.top() << ") to (" << window.right() << ","
        << window.bottom() << ") on an output of " << setup.output.width() << "x" << setup.output.height()
        << " below a panel of " << topBar_;
    // A title: marks between the bar's left end and its buttons.
    const std::vector<std::pair<int, int>> buttons = Buttons(bar);
    const int titleMarks = static_cast<int>(bar.marks.size() - buttons.size());
    EXPECT_GE(titleMarks, 1) << "no title on the bar";
    // A close button, and nothing that resizes the window. KWin offers
    // every window of a Wayland program a minimise button; no protocol
    // lets a program refuse it.
    const std::size_t expectedButtons = c.frame == Frame::KwinFrame ? 2 : 1;
    EXPECT_EQ(buttons.size(), expectedButtons) << "buttons on the title bar's right end, from "
                                               << bar.bar.left() << " to " << bar.bar.right() << ":"
                                               << MarksText(buttons);
    ASSERT_FALSE(buttons.empty());
    // The icon: on the window's own bar and KWin's at the bar's left end;
    // GNOME Shell draws none on its frames but shows the program's icon in
    // its overview.
    if (c.frame != Frame::MutterFrame) {
        EXPECT_TRUE(ShowsStar(shot, QRect(bar.bar.topLeft(), QSize(bar.bar.height() * 2, bar.bar.height()))))
            << "no star at the title bar's left end";
    }
    if (setup.shell == DesktopShell::GnomeShell) {
        // The program's icon in the overview's dash, which shows the running
        // programs: GNOME Shell has found its menu entry.
        QImage overview;
        ASSERT_TRUE(desktop_->showOverview(true));
        EXPECT_TRUE(waitForPicture(
            [&](const QImage &picture) -> testing::AssertionResult {
                const QRect dash(0, picture.height() * 17 / 20, picture.width(), picture.height() * 3 / 20);
                if (!ShowsStar(picture, dash))
                    return testing::AssertionFailure() << "the overview's dash shows no star";
                return testing::AssertionSuccess();
            },
            &overview));
        ASSERT_TRUE(desktop_->showOverview(false));
    }
    // The size limits the game announced are its window's.
    if (!setup.xwayland) {
        const AnnouncedSizes sizes = ReadAnnouncedSizes(desktop_->gameLog());
        const QSize logical(Round(window.width() / scale), Round(window.height() / scale));
        const QSize windowGeometry = sizes.geometry.isValid() ? sizes.geometry : QSize(kWindowWidth, kWindowHeight);
        EXPECT_EQ(sizes.minimum, windowGeometry) << "the minimum size";
        EXPECT_EQ(sizes.maximum, windowGeometry) << "the maximum size";
        // A resized picture blurs the window's edges by a pixel.
        const int slack = DrawnAtDevicePixels(setup) ? 0 : 1;
        if (c.frame == Frame::OwnBar) {
            EXPECT_LE(std::abs(windowGeometry.width() - logical.width()), slack);
            EXPECT_LE(std::abs(windowGeometry.height() - logical.height()), slack)
                << "the window's geometry " << windowGeometry.width() << "x" << windowGeometry.height()
                << " against the frame shown, " << logical.width() << "x" << logical.height();
        }
    }

    if (c.frame == Frame::OwnBar) {
        // A double click on the bar leaves the window as it is.
        const QRegularExpression buttonEvent(QStringLiteral("wl_pointer[@#]\\d+\\.button\\("));
        const int before = CountInLog(desktop_->gameLog(), buttonEvent);
        const QPoint onTitle(window.left() + window.width() / 2, bar.bar.center().y());
        ASSERT_TRUE(desktop_->doubleClick(onTitle));
        ASSERT_TRUE(waitForLog(buttonEvent, before + 4)) << "the double click did not reach the game";
        const QRegularExpression resizing(
            QStringLiteral("-> xdg_toplevel[@#]\\d+\\.(set_maximized|set_minimized|set_fullscreen|resize)\\("));
        EXPECT_EQ(CountInLog(desktop_->gameLog(), resizing), 0) << "the window asked to be resized";
        // Dragging the bar moves the window with the pointer.
        const QRegularExpression move(QStringLiteral("-> xdg_toplevel[@#]\\d+\\.move\\("));
        const QRegularExpression left(QStringLiteral("wl_(pointer|keyboard)[@#]\\d+\\.leave\\("));
        ASSERT_TRUE(desktop_->movePointer(onTitle));
        const QString beforePress = desktop_->gameLog();
        ASSERT_TRUE(desktop_->pressButton(true));
        // The move begins once the pointer has moved a little with the button
        // held, as a drag does.
        const QPoint step(Round(-20 * scale), 0);
        ASSERT_TRUE(desktop_->movePointer(onTitle + step));
        ASSERT_TRUE(waitForLog(move, CountInLog(beforePress, move) + 1)) << "the game asked the compositor for no move";
        // The compositor has begun the move once it has taken the input
        // from the window (mutter takes the keyboard's focus).
        ASSERT_TRUE(waitForLog(left, CountInLog(beforePress, left) + 1)) << "the compositor began no move";
        // Sideways: the window may fill the output's height.
        const QPoint by(Round(-120 * scale), 0);
        ASSERT_TRUE(desktop_->movePointer(onTitle + by));
        ASSERT_TRUE(desktop_->pressButton(false));
        QRect moved;
        ASSERT_TRUE(waitForPicture(
            [&](const QImage &picture) -> testing::AssertionResult {
                // The compositor moves the window with the pointer from where
                // the move began: from the press, or from the first step.
                const std::optional<QRect> found = FindClientArea(picture, scale, DrawnAtDevicePixels(setup));
                const QPoint shift = found ? found->topLeft() - client.topLeft() : QPoint();
                if (!found || std::abs(shift.y()) > 2 || shift.x() > by.x() - step.x() + 2 || shift.x() < by.x() - 2)
                    return testing::AssertionFailure() << "the window did not follow the pointer";
                moved = *found;
                return testing::AssertionSuccess();
            },
            &shot));
        client = moved;
    }

    // The rod keys play: A picks rod A, C puts its top disk onto rod C.
    ASSERT_TRUE(desktop_->pressKey(kKeyA));
    ASSERT_TRUE(desktop_->pressKey(kKeyC));
    ASSERT_TRUE(waitForBoard(GameModel::Start(5).moved(1, 3), &client, &shot)) << "keys A, C: disk 5 onto rod C";

    // The close button closes the window, and the program ends.
    const TitleBarMarks framed = ReadTitleBar(shot, client, scale, topBar_);
    const std::vector<std::pair<int, int>> closing = Buttons(framed);
    ASSERT_FALSE(closing.empty());
    const QPoint close((closing.back().first + closing.back().second) / 2, framed.bar.center().y());
    ASSERT_TRUE(desktop_->click(close));
    EXPECT_EQ(desktop_->waitForGameEnd(kDeadlineMs), 0) << "the program did not end with exit code 0"
                                                        << desktop_->log();
}

INSTANTIATE_TEST_SUITE_P(, Desktops, testing::ValuesIn(kCases),
                         hanoi::test::CaseName);

} // namespace
} // namespace realwindow

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    realwindow::TakeProgramArgument(argc, argv);
    // The desktops are the tests' own: no X display of the caller's.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    QCoreApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter\n");
        return 1;
    }
    return result;
}
