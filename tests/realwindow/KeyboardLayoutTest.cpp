// The board's keys under the keyboard layouts of tests/support/
// KeyboardLayouts.h, made the X server's own with setxkbmap (and, for a
// group of two, its second group locked): the keys are pressed by their
// keycodes through XTest, as a keyboard sends them. The key labelled A and
// then the key labelled C move the top disk from A to C, A and Escape
// pick and drop, and Ctrl with the key labelled Q ends the program.
#include "RealWindowTest.h"

#include "../support/KeyboardLayouts.h"

#include "KeyboardLayoutX.h"

#include <QProcess>

#include <string>

namespace realwindow {
namespace {

using hanoi::test::KeyboardLayout;
using hanoi::test::LayoutKey;

constexpr quint32 kEscapeKeysym = 0xff1b; // XK_Escape

class KeyboardLayouts : public RealWindowTest, public testing::WithParamInterface<KeyboardLayout> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(setLayout(GetParam()));
        RealWindowTest::SetUp();
    }

    // Makes `layout` the X server's, before the program starts, and checks
    // that its keys give the layout's keysyms.
    static void setLayout(const KeyboardLayout &layout)
    {
        QStringList arguments{QStringLiteral("-layout"), QString::fromLatin1(layout.layouts)};
        if (*layout.variant)
            arguments << QStringLiteral("-variant") << QString::fromLatin1(layout.variant);
        const ToolResult set = RunTool(QStringLiteral("setxkbmap"), arguments);
        ASSERT_TRUE(set.ok()) << set.describe(QStringLiteral("setxkbmap"), arguments).toStdString();
        ASSERT_EQ(LockKeyboardGroup(layout.lockedGroup), QString());
        for (const LayoutKey *key : {&layout.a, &layout.c, &layout.ctrlQ}) {
            EXPECT_EQ(KeysymOf(key->keycode, layout.lockedGroup), key->keysym)
                << "keycode " << key->keycode << " under " << layout.layouts;
        }
        // Escape is the same key in every layout.
        EXPECT_EQ(KeysymOf(hanoi::test::keycode::kEscape, layout.lockedGroup), kEscapeKeysym);
        EXPECT_EQ(hanoi::test::kEscapeKey.keysym, kEscapeKeysym);
    }

    // A key pressed and let go, with Ctrl held around it if it is a Ctrl
    // key.
    static void tap(const LayoutKey &key)
    {
        const bool control = key.modifiers.testFlag(Qt::ControlModifier);
        if (control) {
            ASSERT_EQ(SendKeycode(hanoi::test::keycode::kControlLeft, true), QString());
        }
        ASSERT_EQ(SendKeycode(key.keycode, true), QString());
        ASSERT_EQ(SendKeycode(key.keycode, false), QString());
        if (control) {
            ASSERT_EQ(SendKeycode(hanoi::test::keycode::kControlLeft, false), QString());
        }
    }
};

auto Showing(const GameModel &board)
{
    return [board](const QImage &picture) { return ShowsBoard(picture, board); };
}

TEST_P(KeyboardLayouts, TheRodKeysAndEscapeActAndCtrlQEndsTheProgram)
{
    const KeyboardLayout &layout = GetParam();
    ASSERT_EQ(FocusWindow(game.windowId()), QString());
    const GameModel start = GameModel::Start(5);

    ASSERT_NO_FATAL_FAILURE(tap(layout.a));
    ASSERT_TRUE(game.waitForPicture(Showing(start.pickedRod(1)))) << "the key labelled A picked no rod";
    ASSERT_NO_FATAL_FAILURE(tap(layout.c));
    const GameModel moved = start.moved(1, 3);
    ASSERT_TRUE(game.waitForPicture(Showing(moved))) << "the key labelled C moved no disk";

    ASSERT_NO_FATAL_FAILURE(tap(layout.a));
    ASSERT_TRUE(game.waitForPicture(Showing(moved.pickedRod(1))));
    ASSERT_NO_FATAL_FAILURE(tap(hanoi::test::kEscapeKey));
    ASSERT_TRUE(game.waitForPicture(Showing(moved))) << "Escape left the pick";

    // The list holds the one move, as its file shows.
    ASSERT_TRUE(game.click(FirstListLine()));
    EXPECT_TRUE(game.waitForFile(game.moveListFile(), "1\tA to C\r\n"));

    ASSERT_NO_FATAL_FAILURE(tap(layout.ctrlQ));
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    ASSERT_TRUE(game.waitForExit(kDeadlineMs, &exitCode, &status))
        << "Ctrl with the key labelled Q left the program running; its output:\n"
        << game.programOutput().toStdString();
    EXPECT_EQ(status, QProcess::NormalExit);
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeyboardLayouts, testing::ValuesIn(hanoi::test::KeyboardLayouts()),
                         hanoi::test::CaseName);

} // namespace
} // namespace realwindow
