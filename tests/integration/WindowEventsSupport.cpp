#include "WindowEventsSupport.h"

#include "drawing/BoardRenderer.h"
#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <cstdio>

namespace hanoi::itest {

namespace {

std::string Hex(platform::Color c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return text;
}

} // namespace

std::string PictureMismatch(const QImage &picture, bool fourRods, const BoardRods &board, int n)
{
    const test::BoardPlaces places(fourRods, n);
    for (int r = 1; r <= places.rods(); ++r) {
        const std::vector<int> &rod = board[static_cast<std::size_t>(r)];
        for (int level = 1; level <= n; ++level) {
            const int x = places.rodCentre(r) + 6;
            const int y = places.levelMiddle(level);
            const platform::Color want = level <= static_cast<int>(rod.size())
                ? places.diskColor(rod[static_cast<std::size_t>(level) - 1])
                : kWhite;
            const platform::Color got = picture.pixel(x, y);
            if (got != want)
                return std::string("rod ") + RodLetter(r) + ", level " + std::to_string(level) + ": shows "
                    + Hex(got) + ", expected " + Hex(want);
        }
    }
    return {};
}

test::PixelDifference DifferenceFromFreshRender(const WindowControls &ui)
{
    platform::Bitmap fresh(kBoardWidth, kBoardHeight, platform::PixelGrid(ui.get<"PB1">()->devicePixelRatioF()));
    RenderBoard(fresh.canvas(), ui.get<"R2">()->isChecked(), kBoardWidth, kBoardHeight);
    return ComparePixels(ui.get<"PB1">()->surface(), fresh.image());
}

void PrintTo(const GameState &s, std::ostream *os)
{
    *os << "{" << s.disks << " disks, " << s.moves << " moves, " << s.lines.size() << " lines, rods";
    for (int r = 1; r <= 4; ++r)
        *os << " " << RodLetter(r) << ":" << s.board[static_cast<std::size_t>(r)].size();
    *os << ", shown " << s.shownMoves.toStdString() << " / " << s.percent.toStdString() << " / "
        << s.minimum.toStdString() << (s.picked ? ", picked " : ", no pick ") << s.pickedRod << "}";
}

GameState StateOf(const WindowControls &ui)
{
    GameState s;
    s.board = CurrentBoard();
    s.disks = DiskCount;
    s.moves = MoveCount;
    for (std::size_t i = 0; i < ui.get<"lb2">()->count(); ++i)
        s.lines.push_back(ui.get<"lb2">()->line(i));
    s.shownMoves = ui.get<"p2L5">()->text();
    s.percent = ui.get<"L9">()->text();
    s.minimum = ui.get<"L7">()->text();
    s.picked = SourceSelected;
    s.pickedRod = SourceRod;
    return s;
}

PaintCounter::PaintCounter(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++count;
    return false;
}

void WindowEvents::showWindow()
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
}

void WindowEvents::showActiveWindow()
{
    showWindow();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
}

void WindowEvents::playSomeMoves()
{
    for (int rod : {1, 3, 1, 3, 3})
        clickBoard(RodX(false, rod));
    ASSERT_EQ(MoveCount, 2);
    ASSERT_TRUE(SourceSelected);
}

void WindowEvents::expectNewGame(int disks, bool fourRods)
{
    EXPECT_EQ(DiskCount, disks);
    BoardRods expected = StartBoard(disks);
    BoardRods board = CurrentBoard();
    if (!fourRods)
        board[4].clear(); // out of play
    EXPECT_EQ(board, expected);
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(ui.get<"lb2">()->count(), 0u);
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), fourRods, expected, disks), "");
}

void WindowEvents::losePicture()
{
    const_cast<QImage &>(ui.get<"PB1">()->surface()).fill(kLost);
}

} // namespace hanoi::itest
