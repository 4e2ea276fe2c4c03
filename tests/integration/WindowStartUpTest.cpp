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
    EXPECT_EQ(w->L7->text(), QStringLiteral("31"));
    EXPECT_EQ(DiskCount, 5);
    EXPECT_EQ(CurrentBoard(), StartBoard(5));
    EXPECT_TRUE(Idle);
    EXPECT_FALSE(SourceSelected);
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, StartBoard(5), 5), "")
        << "the board is drawn before the first paint";

    const platform::Bitmap *board = BoardBitmap.get();
    showActiveWindow();
    EXPECT_EQ(QApplication::focusWidget(), w->c12);
    EXPECT_EQ(w->focusWidget(), w->c12);
    EXPECT_EQ(BoardBitmap.get(), board) << "showing the window made the images again";
    EXPECT_EQ(w->L7->text(), QStringLiteral("31"));
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, StartBoard(5), 5), "");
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
        {"PB1", w->PB1},       {"p1", w->p1},           {"Panel1", w->Panel1}, {"Panel2", w->Panel2},
        {"p2L5", w->p2L5},     {"L1", w->L1},           {"Panel3", w->Panel3}, {"Panel4", w->Panel4},
        {"lb2", w->lb2},       {"L3", w->L3},           {"c12", w->c12},       {"L4", w->L4},
        {"L5", w->L5},         {"L6", w->L6},           {"L2", w->L2},         {"L7", w->L7},
        {"Anteil", w->Anteil}, {"L9", w->L9},           {"L8", w->L8},         {"L10", w->L10},
        {"L11", w->L11},       {"CB1", w->CB1},         {"R1", w->R1},         {"R2", w->R2},
        {"L12", w->L12},       {"Button1", w->Button1}, {"Button2", w->Button2}, {"UpDown1", w->UpDown1},
        {"Edit1", w->Edit1},   {"Edit2", w->Edit2},     {"UpDown2", w->UpDown2},
    };
    for (const auto &[name, control] : controls) {
        const QList<QWidget *> found = w->findChildren<QWidget *>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_EQ(found.front(), control) << name;
    }
}

} // namespace
} // namespace hanoi::itest
