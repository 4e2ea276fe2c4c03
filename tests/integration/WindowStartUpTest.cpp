// The first game is set up before the window is shown, and the window is
// fixed in size with every control under its name.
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

    const std::vector<std::pair<const char *, QWidget *>> controls = {
        {"PB1", ui.PB1},       {"p1", w->p1},           {"Panel1", w->Panel1}, {"Panel2", w->Panel2},
        {"p2L5", ui.p2L5},     {"L1", w->L1},           {"Panel3", w->Panel3}, {"Panel4", w->Panel4},
        {"lb2", ui.lb2},       {"L3", w->L3},           {"c12", ui.c12},       {"L4", ui.L4},
        {"L5", w->L5},         {"L6", w->L6},           {"L2", w->L2},         {"L7", ui.L7},
        {"Anteil", w->Anteil}, {"L9", ui.L9},           {"L8", w->L8},         {"L10", w->L10},
        {"L11", w->L11},       {"CB1", ui.CB1},         {"R1", ui.R1},         {"R2", ui.R2},
        {"L12", w->L12},       {"Button1", ui.Button1}, {"Button2", ui.Button2}, {"UpDown1", ui.UpDown1},
        {"Edit1", ui.Edit1},   {"Edit2", ui.Edit2},     {"UpDown2", ui.UpDown2},
    };
    for (const auto &[name, control] : controls) {
        const QList<QWidget *> found = w->findChildren<QWidget *>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_EQ(found.front(), control) << name;
    }
}

} // namespace
} // namespace hanoi::itest
