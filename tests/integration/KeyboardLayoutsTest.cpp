// The board's keys under every kind of keyboard layout, with the key events
// the window system sends for them (tests/support/KeyboardLayouts.h): the
// keys labelled A and C move the top disk from A to C, Escape drops a pick
// and Ctrl with the key labelled Q closes the window, whether the layout
// types Cyrillic, Greek, Hebrew or Arabic letters there (the key's place
// counts) or Latin letters at other places (the letter counts); an edit
// with the focus keeps what the keys type; a held key acts once.
#include "WindowEventsSupport.h"

#include "../support/KeyboardLayouts.h"
#include "../support/XKeyboard.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

using test::KeyboardLayout;
using test::LayoutKey;

test::Key Pressed(const LayoutKey &key)
{
    return {static_cast<Qt::Key>(key.key), key.modifiers, QString::fromUtf8(key.text), key.keycode, key.keysym};
}

// Where the focus is when the keys come.
enum class Focus { CheckBox, List, Board, DiskEdit, DelayEdit };

const char *NameOf(Focus focus)
{
    switch (focus) {
    case Focus::CheckBox: return "the check box";
    case Focus::List: return "the list";
    case Focus::Board: return "the board";
    case Focus::DiskEdit: return "the disks' edit";
    case Focus::DelayEdit: return "the delay's edit";
    }
    return "?";
}

class KeyboardLayouts : public WindowEvents, public ::testing::WithParamInterface<KeyboardLayout> {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        ASSERT_TRUE(folder_.entered()); // a list that searched would save here
        showActiveWindow();
    }

    QWidget *focusOn(Focus focus)
    {
        QWidget *target = nullptr;
        switch (focus) {
        case Focus::CheckBox: target = ui.get<"c12">(); break;
        case Focus::List: target = ui.get<"lb2">(); break;
        case Focus::Board: target = ui.get<"PB1">(); break;
        case Focus::DiskEdit: target = ui.get<"Edit1">(); break;
        case Focus::DelayEdit: target = ui.get<"Edit2">(); break;
        }
        target->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), target);
        return target;
    }

    bool listSaved() const { return QDir(folder_.path()).exists(QStringLiteral("xxx.xxx")); }

    test::XKeyboard keyboard;
    WorkingDirectory folder_;
};

TEST_P(KeyboardLayouts, TheKeysLabelledAThenCMoveTheTopDiskFromAToC)
{
    const KeyboardLayout &layout = GetParam();
    for (const Focus focus : {Focus::CheckBox, Focus::List, Focus::Board}) {
        SCOPED_TRACE(std::string("focus on ") + NameOf(focus));
        SetUpGame(ui, false, 4);
        focusOn(focus);
        const int listRow = ui.get<"lb2">()->currentIndex().row();

        keyboard.tap(Pressed(layout.a));
        EXPECT_TRUE(SourceSelected) << "the key labelled A picked no rod";
        keyboard.tap(Pressed(layout.c));

        GameModel model(3, 4);
        ASSERT_EQ(model.move(1, 3), "");
        EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'C')});
        EXPECT_EQ(ui.get<"p2L5">()->text(), QStringLiteral("1"));
        EXPECT_FALSE(SourceSelected);
        QCoreApplication::processEvents();
        EXPECT_EQ(PictureMismatch(ui.get<"PB1">()->surface(), false, model.board(), 4), "");
        EXPECT_EQ(DifferenceFromFreshRender(ui).first, "");
        EXPECT_EQ(QApplication::focusWidget(), ui.get<"PB1">()) << "the board played by keys has not the focus";
        EXPECT_EQ(ui.get<"lb2">()->currentIndex().row(), listRow) << "the list searched for a key";
        EXPECT_FALSE(listSaved());
    }
}

// A held key labelled A picks once, however its repeats reach the program;
// a repeat would try A onto A.
TEST_P(KeyboardLayouts, TheKeyLabelledAHeldPicksOnce)
{
    const KeyboardLayout &layout = GetParam();
    for (const test::Repeats repeats : {test::Repeats::Marked, test::Repeats::Unmarked}) {
        SCOPED_TRACE(test::NameOf(repeats));
        SetUpGame(ui, false, 4);
        focusOn(Focus::CheckBox);
        keyboard.hold(Pressed(layout.a), 30, repeats);
        EXPECT_TRUE(SourceSelected);
        EXPECT_EQ(listLines(), std::vector<QString>{}) << "a repeat tried A onto A";
        keyboard.tap(Pressed(layout.c));
        EXPECT_EQ(listLines(), std::vector<QString>{MoveText(1, 'A', 'C')});
    }
}

TEST_P(KeyboardLayouts, EscapeDropsThePick)
{
    const KeyboardLayout &layout = GetParam();
    SetUpGame(ui, false, 4);
    focusOn(Focus::CheckBox);
    keyboard.tap(Pressed(layout.a));
    ASSERT_TRUE(SourceSelected);
    keyboard.tap(Pressed(test::kEscapeKey));
    EXPECT_FALSE(SourceSelected);
    EXPECT_EQ(listLines(), std::vector<QString>{});
    QCoreApplication::processEvents();
    EXPECT_EQ(DifferenceFromFreshRender(ui).first, "") << "the pick's frame stays";
}

TEST_P(KeyboardLayouts, AnEditKeepsWhatTheKeysType)
{
    const KeyboardLayout &layout = GetParam();
    for (const Focus focus : {Focus::DiskEdit, Focus::DelayEdit}) {
        SCOPED_TRACE(std::string("focus on ") + NameOf(focus));
        SetUpGame(ui, false, 4);
        auto *edit = qobject_cast<QLineEdit *>(focusOn(focus));
        ASSERT_NE(edit, nullptr);
        edit->end(false);
        const QString before = edit->text();
        const GameState state = StateOf(ui);

        keyboard.tap(Pressed(layout.a));
        keyboard.tap(Pressed(layout.c));
        EXPECT_EQ(edit->text(), before + QString::fromUtf8(layout.a.text) + QString::fromUtf8(layout.c.text));
        EXPECT_EQ(StateOf(ui), state) << "a key typed into the edit reached the board";
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }
}

TEST_P(KeyboardLayouts, CtrlWithTheKeyLabelledQClosesTheWindow)
{
    const KeyboardLayout &layout = GetParam();
    for (const Focus focus : {Focus::DiskEdit, Focus::List, Focus::CheckBox}) {
        SCOPED_TRACE(std::string("focus on ") + NameOf(focus));
        newWindow();
        showActiveWindow();
        SetUpGame(ui, false, 4);
        playSomeMoves();
        // The release reaches the widget that had the focus: the window has
        // closed by then.
        test::XKeyboard keys(focusOn(focus));
        keys.tap(Pressed(layout.ctrlQ));
        EXPECT_FALSE(w->isVisible()) << "the window stays open";
        EXPECT_FALSE(ImagesExist()) << "the images are released as on the close button";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeyboardLayouts, ::testing::ValuesIn(test::KeyboardLayouts()),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
