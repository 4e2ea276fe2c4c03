// The first game is set up before the window is shown, and the window is
// fixed in size with every control under its name.
#include "WindowEventsSupport.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"
#include "window/Layout.h"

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

TEST_F(WindowEvents, FirstGameIsSetUpBeforeTheWindowIsShown)
{
    // The fixture has only constructed the window.
    ASSERT_FALSE(w->isVisible());
    EXPECT_TRUE(ImagesExist());
    EXPECT_EQ(ui.L7->text(), QStringLiteral("31"));
    EXPECT_EQ(DiskCount, 5);
    EXPECT_EQ(CurrentBoard(), StartBoard(5));
    EXPECT_TRUE(Idle);
    EXPECT_FALSE(SourceSelected);
    EXPECT_EQ(PictureMismatch(ui.PB1->surface(), false, StartBoard(5), 5), "")
        << "the board is drawn before the first paint";

    const platform::Bitmap *board = BoardBitmap.get();
    showActiveWindow();
    EXPECT_EQ(QApplication::focusWidget(), ui.c12);
    EXPECT_EQ(w->focusWidget(), ui.c12);
    EXPECT_EQ(BoardBitmap.get(), board) << "showing the window made the images again";
    EXPECT_EQ(ui.L7->text(), QStringLiteral("31"));
    EXPECT_EQ(PictureMismatch(ui.PB1->surface(), false, StartBoard(5), 5), "");
}

TEST_F(WindowEvents, FixedWindowWithEveryControlUnderItsLayoutName)
{
    EXPECT_EQ(w->objectName(), QStringLiteral("fhano"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tower of Hanoi"));
    EXPECT_EQ(w->size(), QSize(1008, 684));
    EXPECT_EQ(w->minimumSize(), QSize(1008, 684));
    EXPECT_EQ(w->maximumSize(), QSize(1008, 684));
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->isWindow());

    // Each name once, on a control of its kind: automation tools and the
    // tests find the controls so.
    const std::vector<std::pair<const char *, const char *>> controls = {
        {"PB1", "platform::PaintBox"}, {"p1", "QWidget"},          {"Panel1", "QWidget"},
        {"Panel2", "QWidget"},         {"p2L5", "QLabel"},         {"L1", "QLabel"},
        {"Panel3", "QWidget"},         {"Panel4", "QWidget"},      {"lb2", "platform::ListBox"},
        {"L3", "QLabel"},              {"c12", "QCheckBox"},       {"L4", "QLabel"},
        {"L5", "QLabel"},              {"L6", "QLabel"},           {"L2", "QLabel"},
        {"L7", "QLabel"},              {"Anteil", "QLabel"},       {"L9", "QLabel"},
        {"L8", "QLabel"},              {"L10", "QLabel"},          {"L11", "QLabel"},
        {"CB1", "QCheckBox"},          {"R1", "QRadioButton"},     {"R2", "QRadioButton"},
        {"L12", "QLabel"},             {"Button1", "QPushButton"}, {"Button2", "QPushButton"},
        {"UpDown1", "platform::UpDown"}, {"Edit1", "QLineEdit"},   {"Edit2", "QLineEdit"},
        {"UpDown2", "platform::UpDown"},
    };
    for (const auto &[name, kind] : controls) {
        const QList<QWidget *> found = w->findChildren<QWidget *>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_TRUE(found.front()->inherits(kind)) << name << " is a " << found.front()->metaObject()->className();
    }
}

// The window as the layout table gives it: each control under its parent,
// at its place (a label at its corner, as wide as its text), with its
// caption.
TEST_F(WindowEvents, EveryControlStandsWhereTheLayoutPutsIt)
{
    for (const ControlLayout &c : kLayout) {
        const QWidget *control = test::FindControl(*w, c.name);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->parentWidget(), nullptr) << c.name;
        EXPECT_EQ(control->parentWidget()->objectName().toStdString(), c.parent) << c.name;
        const auto *label = qobject_cast<const QLabel *>(control);
        if (label) {
            EXPECT_EQ(control->pos(), c.rect.topLeft()) << c.name;
        } else {
            EXPECT_EQ(control->geometry(), c.rect) << c.name;
        }
        const QString caption = QString::fromLatin1(c.caption ? c.caption : "");
        if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
            EXPECT_EQ(button->text(), caption) << c.name;
        } else if (label && &c != &LayoutOf("L7")) { // the minimum shows the first game's at once
            EXPECT_EQ(label->text(), caption) << c.name;
        }
    }
    // The list shows whole rows only.
    EXPECT_EQ(ui.lb2->height() % platform::ListBox::kItemHeight, 0);
}

} // namespace
} // namespace hanoi::itest
