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

TEST_F(StartUp, BoardShowsTheTowerOfFiveDisksOnRodA)
{
    // SetUp has waited for this picture; check it again here so that the
    // test states what it is about, and check the exact edges of the
    // largest and smallest disks once more by hand.
    EXPECT_TRUE(ShowsBoard(firstPicture, Board::Start(5)));

    const std::vector<Spot> edges{
        // Disk 1 (half-width 88) at level 1: Rectangle (115, 546, 292, 563).
        {{kBoardLeft + 115, 554}, kBlack, "disk 1, first column"},
        {{kBoardLeft + 114, 554}, kWhite, "left of disk 1"},
        {{kBoardLeft + 116, 554}, QColor(219, 219, 36), "disk 1, fill"},
        {{kBoardLeft + 291, 554}, kBlack, "disk 1, last column"},
        {{kBoardLeft + 292, 554}, kWhite, "right of disk 1"},
        {{kBoardLeft + 150, 546}, kBlack, "disk 1, top row"},
        {{kBoardLeft + 150, 545}, kWhite, "above disk 1"},
        {{kBoardLeft + 150, 562}, kBlack, "disk 1, bottom row"},
        {{kBoardLeft + 150, 563}, kWhite, "below disk 1"},
        // Disk 5 (half-width 40) at level 5: Rectangle (163, 474, 244, 491).
        {{kBoardLeft + 163, 480}, kBlack, "disk 5, first column"},
        {{kBoardLeft + 162, 480}, kWhite, "left of disk 5"},
        {{kBoardLeft + 164, 480}, QColor(75, 75, 180), "disk 5, fill"},
        {{kBoardLeft + 243, 480}, kBlack, "disk 5, last column"},
        {{kBoardLeft + 244, 480}, kWhite, "right of disk 5"},
        {{kBoardLeft + 180, 474}, kBlack, "disk 5, top row"},
        {{kBoardLeft + 180, 473}, kWhite, "above disk 5"},
        {{kBoardLeft + 203, 473}, kRodFill, "rod A above disk 5"},
        {{kBoardLeft + 180, 490}, kBlack, "disk 5, bottom row"},
        {{kBoardLeft + 180, 491}, kWhite, "below disk 5"},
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
    EXPECT_TRUE(ShowsColours(firstPicture, edges));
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
    EXPECT_TRUE(HasDarkPixel(firstPicture, controls::kEdit1.adjusted(3, 3, -3, -3))) << "\"5\" in the disks edit";
    EXPECT_FALSE(HasDarkPixel(firstPicture, controls::kLb2.adjusted(0, 0, 0, -1))) << "the list is empty";
    EXPECT_FALSE(HasDarkPixel(firstPicture, checkSquare(controls::kCB1))) << "\"Animated moves\" unchecked";
    EXPECT_FALSE(HasDarkPixel(firstPicture, checkSquare(controls::kC12))) << "\"Show list of moves\" unchecked";
}

} // namespace
} // namespace realwindow
