// The rod-count buttons with no solve running: a click on the checked one
// changes nothing, the other one (by mouse or any arrow key) starts a new
// game.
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
#include <QKeySequence>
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

TEST_F(WindowEvents, ClickOnTheCheckedThreeChangesNothing)
{
    SetUpGame(ui, false, 3);
    playSomeMoves();
    const GameState before = StateOf(ui);
    QTest::mouseClick(ui.get<"R1">(), Qt::LeftButton);
    EXPECT_TRUE(ui.get<"R1">()->isChecked());
    EXPECT_EQ(StateOf(ui), before);
}

TEST_F(WindowEvents, ClickOnFourSetsUpAFourRodGameWithTheSameDisks)
{
    // Rod D of an earlier four-rod game still holds a disk.
    SetUpGame(ui, true, 6);
    clickBoard(RodX(true, 1));
    clickBoard(RodX(true, 4));
    QTest::mouseClick(ui.get<"R1">(), Qt::LeftButton);
    ASSERT_TRUE(ui.get<"R1">()->isChecked());
    ASSERT_EQ(Rods[4][0], 1);
    playSomeMoves();
    const QString shownMoves = ui.get<"p2L5">()->text();

    QTest::mouseClick(ui.get<"R2">(), Qt::LeftButton);
    ASSERT_TRUE(ui.get<"R2">()->isChecked());
    EXPECT_FALSE(ui.get<"R1">()->isChecked());
    EXPECT_EQ(ui.get<"L7">()->text(), QStringLiteral("17"));
    expectNewGame(6, true);
    EXPECT_EQ(ui.get<"p2L5">()->text(), shownMoves) << "the reset leaves the counter labels";

    // And back: a new three-rod game.
    playSomeMoves();
    QTest::mouseClick(ui.get<"R1">(), Qt::LeftButton);
    EXPECT_EQ(ui.get<"L7">()->text(), QStringLiteral("63"));
    expectNewGame(6, false);
}

struct ArrowCase : test::NamedCase {
    bool fromFourRods;
    Qt::Key key;
};

ArrowCase Arrow(bool fromFourRods, Qt::Key key)
{
    return {std::string(fromFourRods ? "FromFour" : "FromThree") + QKeySequence(key).toString().toStdString(),
            fromFourRods, key};
}

class RodArrowKey : public WindowEvents, public ::testing::WithParamInterface<ArrowCase> {};

// Every arrow key moves the check to the other rod count, and with it the
// focus, as the arrow keys do in a group of radio buttons on the desktop the
// layout was made for.
TEST_P(RodArrowKey, MovesTheCheckAndStartsANewGame)
{
    const ArrowCase &c = GetParam();
    showActiveWindow();
    SetUpGame(ui, c.fromFourRods, 4);
    QRadioButton *from = c.fromFourRods ? ui.get<"R2">() : ui.get<"R1">();
    QRadioButton *to = c.fromFourRods ? ui.get<"R1">() : ui.get<"R2">();
    clickBoard(RodX(c.fromFourRods, 1));
    clickBoard(RodX(c.fromFourRods, 2));
    ASSERT_EQ(MoveCount, 1);
    from->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), from);

    QTest::keyClick(QApplication::focusWidget(), c.key);
    ASSERT_TRUE(to->isChecked()) << "the key did not move the check";
    EXPECT_FALSE(from->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), to);
    EXPECT_EQ(ui.get<"L7">()->text(), c.fromFourRods ? QStringLiteral("15") : QStringLiteral("9"));
    expectNewGame(4, !c.fromFourRods);
}

INSTANTIATE_TEST_SUITE_P(Keys, RodArrowKey,
                         ::testing::Values(Arrow(false, Qt::Key_Right), Arrow(false, Qt::Key_Down),
                                           Arrow(false, Qt::Key_Left), Arrow(false, Qt::Key_Up),
                                           Arrow(true, Qt::Key_Right), Arrow(true, Qt::Key_Down),
                                           Arrow(true, Qt::Key_Left), Arrow(true, Qt::Key_Up)),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
