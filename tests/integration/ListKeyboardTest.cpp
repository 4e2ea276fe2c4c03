// The move list from the keyboard: a change of the selected line saves
// the list.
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
    const QByteArray expected("1\tA to C\r\nFehler: A to C\r\n3\tA to B\r\n");

    ui.lb2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui.lb2);
    ui.lb2->setCurrentIndex(ui.lb2->model()->index(0, 0));
    EXPECT_EQ(saved(), QByteArray("<no file>")) << "only the user's change saves";

    QTest::keyClick(ui.lb2, Qt::Key_Down);
    ASSERT_EQ(ui.lb2->currentIndex().row(), 1);
    EXPECT_EQ(saved(), expected);

    removeSaved();
    QTest::keyClick(ui.lb2, Qt::Key_Up);
    ASSERT_EQ(ui.lb2->currentIndex().row(), 0);
    EXPECT_EQ(saved(), expected);

    // A key that leaves the line where it is saves nothing.
    removeSaved();
    QTest::keyClick(ui.lb2, Qt::Key_Up);
    ASSERT_EQ(ui.lb2->currentIndex().row(), 0);
    EXPECT_EQ(saved(), QByteArray("<no file>"));
    EXPECT_EQ(ui.lb2->count(), 3u);
}

} // namespace
} // namespace hanoi::itest
