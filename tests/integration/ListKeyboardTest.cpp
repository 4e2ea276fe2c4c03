// The move list from the keyboard: a key press that moves the selected
// line saves the list, once however long the key is held.
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

#include "../support/XKeyboard.h"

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

class ListKeyboard : public WindowEvents {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        ASSERT_TRUE(dir.entered());
    }

    QByteArray saved() const
    {
        QFile file(QDir(dir.path()).absoluteFilePath(QStringLiteral("xxx.xxx")));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<no file>");
        return file.readAll();
    }
    void removeSaved() const { QFile::remove(QDir(dir.path()).absoluteFilePath(QStringLiteral("xxx.xxx"))); }

    WorkingDirectory dir;
};

TEST_F(ListKeyboard, ChangeOfTheSelectedLineSavesTheList)
{
    showActiveWindow();
    SetUpGame(ui, false, 3);
    for (int rod : {1, 3, 1, 3, 1, 2})
        clickBoard(RodX(false, rod));
    QCoreApplication::processEvents(); // the list shows its rows
    const QByteArray expected = SavedList({MoveText(1, 'A', 'C'), IllegalAttemptText('A', 'C'), MoveText(3, 'A', 'B')});

    ui.get<"lb2">()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui.get<"lb2">());
    ui.get<"lb2">()->setCurrentIndex(ui.get<"lb2">()->model()->index(0, 0));
    EXPECT_EQ(saved(), QByteArray("<no file>")) << "only the user's change saves";

    QTest::keyClick(ui.get<"lb2">(), Qt::Key_Down);
    ASSERT_EQ(ui.get<"lb2">()->currentIndex().row(), 1);
    EXPECT_EQ(saved(), expected);

    removeSaved();
    QTest::keyClick(ui.get<"lb2">(), Qt::Key_Up);
    ASSERT_EQ(ui.get<"lb2">()->currentIndex().row(), 0);
    EXPECT_EQ(saved(), expected);

    // A key that leaves the line where it is saves nothing.
    removeSaved();
    QTest::keyClick(ui.get<"lb2">(), Qt::Key_Up);
    ASSERT_EQ(ui.get<"lb2">()->currentIndex().row(), 0);
    EXPECT_EQ(saved(), QByteArray("<no file>"));
    EXPECT_EQ(ui.get<"lb2">()->count(), 3u);
}

// A held key moves the selected line on with its repeats, as a list does,
// but saves the list once, at its first move, however its repeats reach the
// program; the next press saves again.
class HeldListKey : public ListKeyboard, public ::testing::WithParamInterface<test::Repeats> {};

TEST_P(HeldListKey, MovesTheLineOnAndSavesOnce)
{
    showActiveWindow();
    SetUpSolve(ui, false, 10, -1, true);
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    QCoreApplication::processEvents(); // the list shows its rows
    ASSERT_EQ(ui.get<"lb2">()->count(), 1023u);
    const QByteArray expected = QByteArray::fromStdString(ui.get<"lb2">()->lines().textWithCrLf());
    ui.get<"lb2">()->setFocus();
    ui.get<"lb2">()->setCurrentIndex(ui.get<"lb2">()->model()->index(0, 0));
    ASSERT_EQ(saved(), QByteArray("<no file>"));

    test::XKeyboard keyboard;
    const test::Key down{Qt::Key_Down};
    keyboard.holdDown(down);
    EXPECT_EQ(ui.get<"lb2">()->currentIndex().row(), 1);
    EXPECT_EQ(saved(), expected) << "the first press";
    removeSaved();
    for (int i = 0; i < 75; ++i) // three seconds
        keyboard.repeat(down, GetParam());
    keyboard.letGo(down);
    EXPECT_EQ(ui.get<"lb2">()->currentIndex().row(), 76) << "the repeats did not move the line";
    EXPECT_EQ(saved(), QByteArray("<no file>")) << "a repeat or the release saved the list";

    keyboard.tap(down);
    EXPECT_EQ(ui.get<"lb2">()->currentIndex().row(), 77);
    EXPECT_EQ(saved(), expected) << "the next press";
}

INSTANTIATE_TEST_SUITE_P(Repeats, HeldListKey,
                         ::testing::Values(test::Repeats::Marked, test::Repeats::Unmarked),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
