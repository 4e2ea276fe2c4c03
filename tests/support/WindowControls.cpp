#include "WindowControls.h"

#include "platform/ListBox.h"
#include "platform/UpDown.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace hanoi::test {

void Click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void SetChecked(QAbstractButton *box, bool checked)
{
    if (box->isChecked() != checked)
        Click(box);
    EXPECT_EQ(box->isChecked(), checked) << box->objectName().toStdString() << " did not take the click";
}

void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void ClickArrow(platform::UpDown *upDown, bool up)
{
    Click(up ? upDown->upButton() : upDown->downButton());
}

void ClickListLine(platform::ListBox *list, int row)
{
    QCoreApplication::processEvents();
    const QRect line = list->visualRect(list->model()->index(row, 0));
    QWidget *rows = list->viewport();
    const QPoint at = line.isValid() ? line.center() : QPoint(rows->width() / 2, rows->height() - 1);
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier, at);
}

void SetUpGame(const WindowControls &ui, bool fourRods, int disks)
{
    TypeInto(ui.get<"Edit1">(), QString::number(disks));
    SetChecked(fourRods ? ui.get<"R2">() : ui.get<"R1">(), true);
    Click(ui.get<"Button1">());
}

void SetUpSolve(const WindowControls &ui, bool fourRods, int disks, int delayFactor, bool listMoves)
{
    SetChecked(ui.get<"c12">(), listMoves);
    SetChecked(ui.get<"CB1">(), false);
    TypeInto(ui.get<"Edit2">(), QString::number(delayFactor));
    SetUpGame(ui, fourRods, disks);
}

} // namespace hanoi::test
