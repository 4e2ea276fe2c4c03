// The solver's quick path on the screen: a silent solve keeps the starting
// picture until a paint request, delay factor 0 shows each move without
// rendering the whole board.
#include "WindowEventsSupport.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

TEST_F(WindowEvents, SilentSolveKeepsTheStartingPictureUntilAPaintRequest)
{
    showWindow();
    SetUpSolve(ui, false, 18, -1, false);
    QCoreApplication::processEvents();
    const QImage start = ui.PB1->surface().copy();
    ASSERT_EQ(PictureMismatch(start, false, StartBoard(18), 18), "");

    WhileProcessing actor([&] {
        if (Idle || MoveCount == 0)
            return false;
        const Board now = CurrentBoard();
        EXPECT_NE(now, StartBoard(18));
        EXPECT_EQ(ComparePixels(ui.PB1->surface(), start).first, "") << "a silent solve drew on the screen";
        ui.PB1->repaint();
        EXPECT_EQ(PictureMismatch(ui.PB1->surface(), false, now, 18), "") << "after the paint request";
        EXPECT_EQ(CurrentBoard(), now);
        EXPECT_FALSE(Idle) << "painting stopped the solve";
        return true;
    });
    QTest::mouseClick(ui.Button2, Qt::LeftButton);

    ASSERT_TRUE(actor.done()) << "the solve never let events in";
    EXPECT_EQ(MoveCount, 262143);
    Board tower;
    tower[3] = StartBoard(18)[1];
    EXPECT_EQ(PictureMismatch(ui.PB1->surface(), false, tower, 18), "");
}

TEST_F(WindowEvents, ZeroDelayShowsEachMoveWithoutRenderingTheBoard)
{
    showWindow();
    SetUpSolve(ui, false, 5, 0, false);
    QCoreApplication::processEvents();

    WhileProcessing actor([&] {
        if (Idle || MoveCount == 0)
            return false;
        const Board now = CurrentBoard();
        EXPECT_NE(now, StartBoard(5));
        EXPECT_EQ(PictureMismatch(ui.PB1->surface(), false, now, 5), "") << "after move " << MoveCount;
        EXPECT_EQ(PictureMismatch(BoardBitmap->image(), false, StartBoard(5), 5), "")
            << "the board image was rendered during the solve";
        return true;
    });
    QTest::mouseClick(ui.Button2, Qt::LeftButton);

    ASSERT_TRUE(actor.done()) << "the solve never let events in";
    EXPECT_EQ(MoveCount, 31);
    Board tower;
    tower[3] = StartBoard(5)[1];
    EXPECT_EQ(PictureMismatch(ui.PB1->surface(), false, tower, 5), "");
}

} // namespace
} // namespace hanoi::itest
