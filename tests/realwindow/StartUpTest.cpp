// The window as it first appears: where it sits, and what its first
// picture shows.
#include "RealWindowTest.h"

namespace realwindow {
namespace {

using StartUp = RealWindowTest;

TEST_F(StartUp, WindowIsCentredOnTheScreenAtItsFixedSize)
{
    QString error;
    const QSize screen = DisplaySize(&error);
    ASSERT_TRUE(screen.isValid()) << error.toStdString();

    EXPECT_EQ(game.geometry().width(), kWindowWidth);
    EXPECT_EQ(game.geometry().height(), kWindowHeight);
    EXPECT_EQ(game.geometry().left(), (screen.width() - kWindowWidth) / 2);
    EXPECT_EQ(game.geometry().top(), (screen.height() - kWindowHeight) / 2);
}

// The spots that pin a disk drawn as Rectangle(left, top, right, bottom)
// of the board (its right and bottom edges exclusive): its first and last
// columns along board row `row`, its top and bottom rows along board
// column `column`, the white beyond each, and its fill.
std::vector<Spot> DiskOutline(int left, int top, int right, int bottom, int row, int column, const QColor &fill)
{
    return {
        {{kBoardLeft + left, row}, kBlack, "first column"},
        {{kBoardLeft + left - 1, row}, kWhite, "left of the disk"},
        {{kBoardLeft + left + 1, row}, fill, "fill"},
        {{kBoardLeft + right - 1, row}, kBlack, "last column"},
        {{kBoardLeft + right, row}, kWhite, "right of the disk"},
        {{kBoardLeft + column, top}, kBlack, "top row"},
        {{kBoardLeft + column, top - 1}, kWhite, "above the disk"},
        {{kBoardLeft + column, bottom - 1}, kBlack, "bottom row"},
        {{kBoardLeft + column, bottom}, kWhite, "below the disk"},
    };
}

TEST_F(StartUp, BoardShowsTheTowerOfFiveDisksOnRodA)
{
    // SetUp has waited for this picture; check it again here so that the
    // test states what it is about, and check the exact edges of the
    // largest and smallest disks once more by hand.
    EXPECT_TRUE(ShowsBoard(firstPicture, GameModel::Start(5)));

    // Disk 1 (half-width 88) at level 1.
    EXPECT_TRUE(ShowsColours(firstPicture, DiskOutline(115, 546, 292, 563, 554, 150, QColor(219, 219, 36))))
        << "disk 1";
    // Disk 5 (half-width 40) at level 5.
    EXPECT_TRUE(ShowsColours(firstPicture, DiskOutline(163, 474, 244, 491, 480, 180, QColor(75, 75, 180))))
        << "disk 5";
    const std::vector<Spot> rods{
        {{kBoardLeft + 203, 473}, kRodFill, "rod A above disk 5"},
        {{kBoardLeft + 203, 491}, kRodFill, "rod A between disks 5 and 4"},
        // Rods B and C from top to foot: Rectangle (r*203 - 4, 464, r*203 + 5, 565).
        {{kBoardLeft + 406, 463}, kWhite, "above rod B"},
        {{kBoardLeft + 406, 464}, kBlack, "rod B, top"},
        {{kBoardLeft + 402, 500}, kBlack, "rod B, left edge"},
        {{kBoardLeft + 401, 500}, kWhite, "left of rod B"},
        {{kBoardLeft + 403, 500}, kRodFill, "rod B, fill"},
        {{kBoardLeft + 410, 563}, kBlack, "rod B, right edge at the foot"},
        {{kBoardLeft + 411, 563}, kWhite, "right of rod B"},
        {{kBoardLeft + 609, 464}, kBlack, "rod C, top"},
        {{kBoardLeft + 609, 563}, kRodFill, "rod C, fill at the foot"},
    };
    EXPECT_TRUE(ShowsColours(firstPicture, rods));
}

// The window bears the program's icon, which the desktop shows in its task
// bar and window list: set once the window is shown, it reaches the X
// server before the first picture (one connection, in order).
TEST_F(StartUp, WindowBearsTheProgramsIcon)
{
    const QStringList arguments{QStringLiteral("-id"), QString::number(game.windowId()), QStringLiteral("-notype"),
                                QStringLiteral("_NET_WM_ICON")};
    const ToolResult icon = RunTool(QStringLiteral("xprop"), arguments);
    ASSERT_TRUE(icon.ok()) << icon.describe(QStringLiteral("xprop"), arguments).toStdString();
    const QString first = QString::fromUtf8(icon.out).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(first.contains(QStringLiteral("Icon (64 x 64)"))) << first.toStdString();
}

bool HasNavyText(const QImage &picture, const QRect &rect)
{
    // Anti-aliased navy on the panel colour keeps red and green equal and
    // well below blue.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qBlue(p) - qRed(p) > 60 && qRed(p) == qGreen(p))
                return true;
        }
    return false;
}

TEST_F(StartUp, SidePanelAndTheEmptyListShowThePanelColour)
{
    const std::vector<Spot> blanks{
        {{0, 0}, kPanel, "panel, top-left corner"},
        {{192, 10}, kPanel, "panel, last column"},
        {{193, 10}, kWhite, "board, first column"},
        {{5, 300}, kPanel, "panel, left margin"},
        {{185, 300}, kPanel, "panel, right of the hint"},
        {{100, 182}, kPanel, "panel, between the counters and Reset"},
        {{180, 388}, kPanel, "panel, right of the check box"},
        {{5, 560}, kPanel, "margin left of the list"},
        {{12, 445}, kPanel, "empty list, top-left"},
        {{100, 560}, kPanel, "empty list, middle"},
        {{192, 682}, kPanel, "empty list, bottom-right"},
        {{100, 683}, kPanel, "panel row below the list"},
    };
    EXPECT_TRUE(ShowsColours(firstPicture, blanks));

    EXPECT_TRUE(HasNavyText(firstPicture, QRect(16, 16, 119, 14))) << "heading \"Programm settings\" in navy";
    EXPECT_TRUE(HasNavyText(firstPicture, QRect(16, 430, 83, 14))) << "heading \"List of moves\" in navy";
    EXPECT_TRUE(HasDarkPixel(firstPicture, QRect(16, 44, 33, 14))) << "label \"Disks\"";
    EXPECT_TRUE(HasDarkPixel(firstPicture, controls::kRect<"Edit1">.adjusted(3, 3, -3, -3)))
        << "\"5\" in the disks edit";
    EXPECT_FALSE(HasDarkPixel(firstPicture, controls::kRect<"lb2">.adjusted(0, 0, 0, -1))) << "the list is empty";
    EXPECT_FALSE(HasDarkPixel(firstPicture, checkSquare(controls::kRect<"CB1">))) << "\"Animated moves\" unchecked";
    EXPECT_FALSE(HasDarkPixel(firstPicture, checkSquare(controls::kRect<"c12">))) << "\"Show list of moves\" unchecked";
}

} // namespace
} // namespace realwindow
