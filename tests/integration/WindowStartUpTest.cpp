// The first game is set up before the window is shown, and the window is
// fixed in size with every control under its name.
#include "WindowEventsSupport.h"

#include "display/Layout.h"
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

#include <algorithm>
#include <functional>
#include <map>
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
    EXPECT_EQ(ui.get<"L7">()->text(), QStringLiteral("31"));
    EXPECT_EQ(DiskCount, 5);
    EXPECT_EQ(CurrentBoard(), StartBoard(5));
    EXPECT_TRUE(Idle);
    EXPECT_FALSE(SourceSelected);
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, StartBoard(5), 5), "")
        << "the board is drawn before the first paint";

    const platform::Bitmap *board = BoardBitmap.get();
    showActiveWindow();
    EXPECT_EQ(QApplication::focusWidget(), ui.get<"c12">());
    EXPECT_EQ(w->focusWidget(), ui.get<"c12">());
    EXPECT_EQ(BoardBitmap.get(), board) << "showing the window made the images again";
    EXPECT_EQ(ui.get<"L7">()->text(), QStringLiteral("31"));
    EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, StartBoard(5), 5), "");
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

    // Each name of the table once, on a control of the class its kind is
    // made as: automation tools and the tests find the controls so.
    const std::map<ControlKind, const char *> classOfKind = {
        {ControlKind::WhitePanel, "QWidget"},          {ControlKind::GreyPanel, "QWidget"},
        {ControlKind::Board, "platform::PaintBox"},    {ControlKind::MoveList, "platform::ListBox"},
        {ControlKind::Label, "QLabel"},                {ControlKind::Heading, "QLabel"},
        {ControlKind::Edit, "QLineEdit"},              {ControlKind::UpDown, "platform::UpDown"},
        {ControlKind::RadioButton, "platform::RadioButton"}, {ControlKind::CheckBox, "platform::CheckBox"},
        {ControlKind::PushButton, "platform::PushButton"},
    };
    EXPECT_EQ(kLayout.size(), 31u);
    for (const ControlLayout &c : kLayout) {
        const QList<QWidget *> found = w->findChildren<QWidget *>(QString::fromLatin1(c.name));
        ASSERT_EQ(found.size(), 1) << c.name;
        EXPECT_TRUE(found.front()->inherits(classOfKind.at(c.kind)))
            << c.name << " is a " << found.front()->metaObject()->className();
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
    EXPECT_EQ(ui.get<"lb2">()->height() % platform::ListBox::kItemHeight, 0);
}

// What a screen reader calls each control, its up-down's range and start,
// whether it is checked at start, as its row says.
TEST_F(WindowEvents, EveryControlStartsAsItsRowSays)
{
    for (const ControlLayout &c : kLayout) {
        QWidget *control = test::FindControl(*w, c.name);
        ASSERT_NE(control, nullptr);
        if (c.accessibleName) {
            EXPECT_EQ(control->accessibleName().toStdString(), c.accessibleName) << c.name;
        }
        if (c.namedAfter) {
            const auto *label = test::FindControl<QLabel>(*w, c.namedAfter);
            ASSERT_NE(label, nullptr) << c.name;
            if (c.kind == ControlKind::Edit) {
                EXPECT_EQ(label->buddy(), control) << c.name;
            } else if (c.kind == ControlKind::Label) {
                // Its caption, then its value where it shows one.
                EXPECT_TRUE(control->accessibleName().startsWith(label->text()))
                    << c.name << " is called " << control->accessibleName().toStdString();
            } else {
                EXPECT_EQ(control->accessibleName(), label->text()) << c.name;
            }
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
            EXPECT_EQ(button->isChecked(), c.checkedAtStart) << c.name;
        }
        if (auto *upDown = qobject_cast<platform::UpDown *>(control)) {
            EXPECT_EQ(upDown->associate(), test::FindControl<QLineEdit>(*w, c.upDown.edit)) << c.name;
            EXPECT_EQ(upDown->minimum(), c.upDown.minimum) << c.name;
            EXPECT_EQ(upDown->maximum(), c.upDown.maximum) << c.name;
            EXPECT_EQ(upDown->Position(), c.upDown.start) << c.name;
            EXPECT_EQ(upDown->upButton()->accessibleName().toStdString(), c.upDown.upName) << c.name;
            EXPECT_EQ(upDown->downButton()->accessibleName().toStdString(), c.upDown.downName) << c.name;
        }
    }
}

// The focus chain passes the table's Tab stops in the order of their
// places, the first of them focused at start.
TEST_F(WindowEvents, TheFocusChainFollowsTheTabStopsOfTheRows)
{
    std::vector<std::pair<int, std::string>> stops;
    for (const ControlLayout &c : kLayout)
        if (c.tabStop > 0)
            stops.emplace_back(c.tabStop, c.name);
    std::sort(stops.begin(), stops.end());
    ASSERT_FALSE(stops.empty());
    QWidget *first = test::FindControl(*w, stops.front().second.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(w->focusWidget(), first);

    std::vector<std::string> chain;
    QWidget *at = first;
    do {
        if (std::any_of(stops.begin(), stops.end(), [at](const auto &s) { return at->objectName().toStdString() == s.second; }))
            chain.push_back(at->objectName().toStdString());
        at = at->nextInFocusChain();
    } while (at && at != first && chain.size() <= stops.size());
    std::vector<std::string> expected;
    for (const auto &s : stops)
        expected.push_back(s.second);
    EXPECT_EQ(chain, expected);
}

} // namespace
} // namespace hanoi::itest
