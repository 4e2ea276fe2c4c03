// Returning to the window and paint requests of the window system: the
// game stays as it was and the board is drawn again as it was.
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

struct ReturnCase : test::NamedCase {
    std::function<void(QWidget &window, const WindowControls &ui)> act;
};

void HideAndShow(QWidget &win, const WindowControls &)
{
    win.hide();
    QCoreApplication::processEvents();
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
}

void MinimiseAndRestore(QWidget &win, const WindowControls &)
{
    win.showMinimized();
    QCoreApplication::processEvents();
    win.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
}

const std::vector<ReturnCase> kReturns = {
    {"ActivateEvent",
     [](QWidget &win, const WindowControls &) {
         QEvent deactivate(QEvent::WindowDeactivate);
         QApplication::sendEvent(&win, &deactivate);
         QEvent activate(QEvent::WindowActivate);
         QApplication::sendEvent(&win, &activate);
     }},
    {"FocusInEvent",
     [](QWidget &win, const WindowControls &ui) {
         QFocusEvent window(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(&win, &window);
         QFocusEvent control(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(ui.get<"c12">(), &control);
     }},
    {"AnotherWindowAndBack",
     [](QWidget &win, const WindowControls &) {
         QWidget other;
         other.resize(200, 100);
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         win.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
     }},
    {"HideAndShow", HideAndShow},
    {"MinimiseAndRestore", MinimiseAndRestore},
};

class ReturnToWindow : public WindowEvents, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnToWindow, KeepsTheGameAndItsPicture)
{
    showActiveWindow();
    SetUpGame(ui, false, 6);
    playSomeMoves();
    QCoreApplication::processEvents();
    const GameState before = StateOf(ui);
    const QImage picture = ui.get<"PB1">()->surface().copy();
    const platform::Bitmap *board = BoardBitmap.get();
    const platform::Bitmap *strip = EraseStrip[0].get();
    const platform::Bitmap *strip4 = EraseStrip4[0].get();

    GetParam().act(*w, ui);
    QCoreApplication::processEvents();

    EXPECT_EQ(StateOf(ui), before);
    EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), picture).first, "");
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, before.board, 6), "");
    EXPECT_EQ(BoardBitmap.get(), board) << "images made again";
    EXPECT_EQ(EraseStrip[0].get(), strip);
    EXPECT_EQ(EraseStrip4[0].get(), strip4);
    EXPECT_TRUE(Idle);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, ReturnToWindow, ::testing::ValuesIn(kReturns),
                         test::CaseName);

const std::vector<ReturnCase> kPaintRequests = {
    {"RepaintOfTheWholeBox", [](QWidget &, const WindowControls &ui) { ui.get<"PB1">()->repaint(); }},
    {"ExposeAfterHideAndShow", HideAndShow},
};

class PaintRequest : public WindowEvents, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(PaintRequest, DrawsTheBoardAgainAsItWas)
{
    showWindow();
    SetUpGame(ui, true, 7);
    for (int rod : {1, 2, 1, 3, 2})
        clickBoard(RodX(true, rod));
    ASSERT_EQ(MoveCount, 2);
    QCoreApplication::processEvents();
    const GameState before = StateOf(ui);
    const QImage picture = ui.get<"PB1">()->surface().copy();

    PaintCounter paints(ui.get<"PB1">());
    losePicture();
    GetParam().act(*w, ui);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000)) << "no paint request reached the board";
    QCoreApplication::processEvents();

    EXPECT_EQ(ComparePixels(ui.get<"PB1">()->surface(), picture).first, "");
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), true, before.board, 7), "");
    EXPECT_EQ(StateOf(ui), before);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, PaintRequest, ::testing::ValuesIn(kPaintRequests),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
