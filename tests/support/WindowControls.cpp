#include "WindowControls.h"

#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace hanoi::test {

WindowControls::WindowControls(const QWidget &window)
    : PB1(FindControl<platform::PaintBox>(window, "PB1"))
    , lb2(FindControl<platform::ListBox>(window, "lb2"))
    , L7(FindControl<QLabel>(window, "L7"))
    , p2L5(FindControl<QLabel>(window, "p2L5"))
    , L4(FindControl<QLabel>(window, "L4"))
    , L9(FindControl<QLabel>(window, "L9"))
    , CB1(FindControl<QCheckBox>(window, "CB1"))
    , c12(FindControl<QCheckBox>(window, "c12"))
    , R1(FindControl<QRadioButton>(window, "R1"))
    , R2(FindControl<QRadioButton>(window, "R2"))
    , Button1(FindControl<QPushButton>(window, "Button1"))
    , Button2(FindControl<QPushButton>(window, "Button2"))
    , UpDown1(FindControl<platform::UpDown>(window, "UpDown1"))
    , Edit1(FindControl<QLineEdit>(window, "Edit1"))
    , UpDown2(FindControl<platform::UpDown>(window, "UpDown2"))
    , Edit2(FindControl<QLineEdit>(window, "Edit2"))
{
}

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
    TypeInto(ui.Edit1, QString::number(disks));
    SetChecked(fourRods ? ui.R2 : ui.R1, true);
    Click(ui.Button1);
}

void SetUpSolve(const WindowControls &ui, bool fourRods, int disks, int delayFactor, bool listMoves)
{
    SetChecked(ui.c12, listMoves);
    SetChecked(ui.CB1, false);
    TypeInto(ui.Edit2, QString::number(delayFactor));
    SetUpGame(ui, fourRods, disks);
}

} // namespace hanoi::test
