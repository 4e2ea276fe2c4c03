// The solver's quick path on the screen: a silent solve keeps the starting
// picture until a paint request, delay factor 0 shows each move without
// rendering the whole board, a paused move repaints its disk's two places
// and not the levels between them.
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
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

// Clicks "Solution"; `look` runs once from the solve's first processing of
// events after a move. The three-rod solve of `disks` disks runs to its end
// and leaves the tower on C, on the screen too.
void SolveLookingOnce(const WindowControls &ui, int disks, const std::function<void()> &look)
{
    WhileProcessing actor([&] {
        if (Idle || MoveCount == 0)
            return false;
        look();
        return true;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);

    ASSERT_TRUE(actor.done()) << "the solve never let events in";
    EXPECT_EQ(MoveCount, (std::int64_t{1} << disks) - 1);
    BoardRods tower;
    tower[3] = StartBoard(disks)[1];
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, tower, disks), "");
}

TEST_F(WindowEvents, SilentSolveKeepsTheStartingPictureUntilAPaintRequest)
{
    showWindow();
    SetUpSolve(ui, false, 18, -1, false);
    QCoreApplication::processEvents();
    const QImage start = ui.get<"PB1">()->surface().copy();
    ASSERT_EQ(PictureMismatch(start, false, StartBoard(18), 18), "");

    SolveLookingOnce(ui, 18, [&] {
        const BoardRods now = CurrentBoard();
        EXPECT_NE(now, StartBoard(18));
        EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), start).first, "") << "a silent solve drew on the screen";
        ui.get<"PB1">()->repaint();
        EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, now, 18), "") << "after the paint request";
        EXPECT_EQ(CurrentBoard(), now);
        EXPECT_FALSE(Idle) << "painting stopped the solve";
    });
}

TEST_F(WindowEvents, ZeroDelayShowsEachMoveWithoutRenderingTheBoard)
{
    showWindow();
    SetUpSolve(ui, false, 5, 0, false);
    QCoreApplication::processEvents();

    SolveLookingOnce(ui, 5, [&] {
        const BoardRods now = CurrentBoard();
        EXPECT_NE(now, StartBoard(5));
        EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, now, 5), "") << "after move " << MoveCount;
        EXPECT_EQ(PictureMismatch(BoardBitmap->image(), false, StartBoard(5), 5), "")
            << "the board image was rendered during the solve";
    });
}

// Every rectangle of every paint of the board between the solve's first
// move and its last, but for the whole board's (the start's rendering,
// shown in the first pause; the end's).
class PaintAreas : public QObject {
public:
    PaintAreas(QWidget *widget, int moves) : moves_(moves) { widget->installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !Idle && MoveCount > 0 && MoveCount < moves_)
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                if (rect != static_cast<QWidget *>(watched)->rect())
                    rects.push_back(rect);
        return false;
    }

private:
    int moves_;
};

// Three disks, delay factor 20 (a pause after each move): the first move
// takes the smallest disk from the third level of A to the first of C.
// The window system copies each repainted area from buffer to buffer, so
// the wiped and the drawn place reach it as areas of one level each, not
// as one box over the levels between.
TEST_F(WindowEvents, PausedMoveRepaintsOnlyTheDisksPlaces)
{
    showWindow();
    SetUpSolve(ui, false, 3, 20, false);
    QCoreApplication::processEvents();
    PaintAreas paints(ui.get<"PB1">(), 7);
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);

    EXPECT_EQ(MoveCount, 7);
    ASSERT_FALSE(paints.rects.empty()) << "no move reached the screen";
    for (const QRect &rect : paints.rects)
        EXPECT_LE(rect.height(), DiskHeight + 3) << "a repaint over several levels: " << rect.y() << "+" << rect.height();
    BoardRods tower;
    tower[3] = StartBoard(3)[1];
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, tower, 3), "");
}

} // namespace
} // namespace hanoi::itest
