// Closing the window with and without a solve: the images are released
// once no solve is on the stack, and nothing is drawn afterwards.
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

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

TEST_F(WindowEvents, CloseWithNoSolveReleasesTheImagesAndNothingIsDrawnAfterwards)
{
    showWindow();
    SetUpGame(ui, false, 5);
    playSomeMoves();
    QCoreApplication::processEvents();
    const QImage picture = ui.get<"PB1">()->surface().copy();

    EXPECT_TRUE(w->close());
    EXPECT_FALSE(ImagesExist());
    for (const auto &strip : EraseStrip)
        EXPECT_EQ(strip, nullptr);
    for (const auto &strip : EraseStrip4)
        EXPECT_EQ(strip, nullptr);
    EXPECT_FALSE(w->isVisible());

    // Paint requests that still reach the window draw nothing: a picture of
    // the hidden window asked for (its widgets are painted for it), then a
    // repaint of the shown one.
    PaintCounter paints(ui.get<"PB1">());
    (void)w->grab();
    EXPECT_GT(paints.count, 0) << "the board had no paint request";
    EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), picture).first, "");
    paints.count = 0;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ui.get<"PB1">()->repaint();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), picture).first, "");
    EXPECT_FALSE(ImagesExist());

    // A "Solution" click that still arrives starts no solve, in any mode.
    const std::int64_t moves = MoveCount;
    for (const bool animated : {false, true}) {
        SetChecked(ui.get<"CB1">(), animated);
        TypeInto(ui.get<"Edit2">(), QStringLiteral("0"));
        Click(ui.get<"Button2">());
    }
    EXPECT_EQ(MoveCount, moves);
    EXPECT_TRUE(Idle);
    EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), picture).first, "");
}

struct CloseCase : test::NamedCase {
    bool fourRods;
    int disks;
    bool stoppedFirst; // closed after "Stop", while the solve unwinds
};

class CloseDuringSolve : public WindowEvents, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringSolve, StopsTheSolveAndClosesWhenItHasUnwound)
{
    const CloseCase &c = GetParam();
    showWindow();
    SetUpSolve(ui, c.fourRods, c.disks, -1, false);
    QCoreApplication::processEvents();

    std::int64_t movesAtClose = -1;
    bool closed = true;
    bool visibleAfterClose = false;
    bool imagesAfterClose = false;
    WhileProcessing actor([&] {
        if (Idle || MoveCount == 0)
            return false;
        movesAtClose = MoveCount;
        if (c.stoppedFirst)
            QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
        closed = w->close();
        EXPECT_TRUE(Idle) << "the close asks the solve to stop";
        visibleAfterClose = w->isVisible();
        imagesAfterClose = ImagesExist();
        // "Solution" while the close is pending starts nothing.
        const BoardRods board = CurrentBoard();
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
        EXPECT_TRUE(Idle);
        EXPECT_EQ(MoveCount, movesAtClose);
        EXPECT_EQ(CurrentBoard(), board);
        return true;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);

    ASSERT_TRUE(actor.done()) << "the solve never let events in";
    EXPECT_FALSE(closed) << "the close must wait for the solve";
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(imagesAfterClose);
    EXPECT_EQ(MoveCount, movesAtClose) << "moves made after the close";
    EXPECT_LT(MoveCount, static_cast<std::int64_t>(MinMoves));
    EXPECT_EQ(BoardViolation(c.fourRods ? 4 : 3, c.disks), "");
    // The solve's closing steps still had the images: the counters and the
    // picture of the position reached.
    EXPECT_EQ(ui.get<"p2L5">()->text(), QString::number(movesAtClose));
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), c.fourRods, CurrentBoard(), c.disks), "");
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));

    // Nor does a click that comes before the pending close is carried out.
    const BoardRods board = CurrentBoard();
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    EXPECT_EQ(MoveCount, movesAtClose);
    EXPECT_EQ(CurrentBoard(), board);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000)) << "the window was not closed";
    EXPECT_FALSE(ImagesExist());
    for (const auto &strip : EraseStrip)
        EXPECT_EQ(strip, nullptr);
    for (const auto &strip : EraseStrip4)
        EXPECT_EQ(strip, nullptr);
    EXPECT_EQ(CurrentBoard(), board);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, CloseDuringSolve,
                         ::testing::Values(CloseCase{"ThreeRods", false, 18, false}, CloseCase{"FourRods", true, 20, false},
                                           CloseCase{"ThreeRodsWhileStopping", false, 18, true}),
                         test::CaseName);

TEST_F(WindowEvents, CloseDuringASolveInsideAStoppedOneWaitsForTheOutermost)
{
    showWindow();
    SetUpSolve(ui, false, 18, -1, false);
    QCoreApplication::processEvents();

    std::optional<WhileProcessing> closer;
    bool closed = true;
    std::int64_t movesAtClose = -1;
    bool visibleAfterInner = false;
    bool imagesAfterInner = false;
    WhileProcessing outer([&] {
        if (Idle || MoveCount == 0)
            return false;
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton); // stop
        closer.emplace([&] {
            if (Idle || MoveCount == 0)
                return false;
            movesAtClose = MoveCount;
            closed = w->close();
            return true;
        });
        QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton); // a new solve while the stopped one unwinds
        QCoreApplication::processEvents();
        visibleAfterInner = w->isVisible();
        imagesAfterInner = ImagesExist();
        return true;
    });
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);

    ASSERT_TRUE(outer.done()) << "the solve never let events in";
    ASSERT_TRUE(closer && closer->done()) << "the inner solve never let events in";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(visibleAfterInner) << "closed while the first solve was still on the stack";
    EXPECT_TRUE(imagesAfterInner);
    EXPECT_EQ(MoveCount, movesAtClose);
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, CurrentBoard(), 18), "");

    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000)) << "the window was not closed";
    EXPECT_FALSE(ImagesExist());
}

} // namespace
} // namespace hanoi::itest
