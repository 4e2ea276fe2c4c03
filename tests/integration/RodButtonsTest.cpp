// The rod-count buttons with no solve running: a click on the checked one
// changes nothing, the other one (by mouse or arrow key) starts a new game.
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

TEST_F(WindowEvents, ClickOnTheCheckedThreeChangesNothing)
{
    SetUpGame(*w, false, 3);
    playSomeMoves();
    const GameState before = StateOf(*w);
    QTest::mouseClick(w->R1, Qt::LeftButton);
    EXPECT_TRUE(w->R1->isChecked());
    EXPECT_EQ(StateOf(*w), before);
}

TEST_F(WindowEvents, ClickOnFourSetsUpAFourRodGameWithTheSameDisks)
{
    // Rod D of an earlier four-rod game still holds a disk.
    SetUpGame(*w, true, 6);
    clickBoard(RodX(true, 1));
    clickBoard(RodX(true, 4));
    QTest::mouseClick(w->R1, Qt::LeftButton);
    ASSERT_TRUE(w->R1->isChecked());
    ASSERT_EQ(Rods[4][0], 1);
    playSomeMoves();
    const QString shownMoves = w->p2L5->text();

    QTest::mouseClick(w->R2, Qt::LeftButton);
    ASSERT_TRUE(w->R2->isChecked());
    EXPECT_FALSE(w->R1->isChecked());
    EXPECT_EQ(w->L7->text(), QStringLiteral("17"));
    expectNewGame(6, true);
    EXPECT_EQ(w->p2L5->text(), shownMoves) << "the reset leaves the counter labels";

    // And back: a new three-rod game.
    playSomeMoves();
    QTest::mouseClick(w->R1, Qt::LeftButton);
    EXPECT_EQ(w->L7->text(), QStringLiteral("63"));
    expectNewGame(6, false);
}

TEST_F(WindowEvents, ArrowKeyOnTheRodButtonsStartsANewGame)
{
    showActiveWindow();
    SetUpGame(*w, false, 4);
    w->R1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->R1);
    playSomeMoves();

    QTest::keyClick(w->R1, Qt::Key_Right);
    ASSERT_TRUE(w->R2->isChecked()) << "the key did not move the check";
    EXPECT_EQ(w->L7->text(), QStringLiteral("9"));
    expectNewGame(4, true);

    clickBoard(RodX(true, 1));
    clickBoard(RodX(true, 4));
    ASSERT_EQ(MoveCount, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ASSERT_TRUE(w->R1->isChecked());
    EXPECT_EQ(w->L7->text(), QStringLiteral("15"));
    expectNewGame(4, false);
}

} // namespace
} // namespace hanoi::itest
