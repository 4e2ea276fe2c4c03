// Playing with the mouse: pick a rod, then the rod to put its top disk on.
#include "RealWindowTest.h"

#include <QByteArray>

namespace realwindow {
namespace {

using ManualMoves = RealWindowTest;

struct BoardClickStep {
    int rod;     // rod whose zone is clicked
    int dx;      // offset from the rod's centre, within its zone
    int y;       // any height of the board
    int button;  // 1 left, 2 middle, 3 right: all act alike
    const char *what;
};

TEST_F(ManualMoves, ClicksMoveDisksAndTheListRecordsEveryAttempt)
{
    const BoardClickStep steps[] = {
        {3, 0, 300, 1, "rod C is empty: nothing is picked"},
        {1, -95, 10, 1, "pick A at the left end of its zone, near the top"},
        {3, 95, 670, 3, "right button at the right end of C's zone, below the plate: A to C"},
        {1, 0, 300, 1, "pick A"},
        {2, 0, 500, 2, "middle button: A to B"},
        {3, 0, 300, 1, "pick C"},
        {2, -50, 300, 1, "C to B"},
        {1, 0, 300, 1, "pick A"},
        {2, 0, 300, 1, "disk 3 onto disk 5 is refused"},
        {2, 0, 300, 1, "pick B"},
        {2, 20, 300, 1, "B onto itself is refused"},
        {2, 0, 300, 1, "pick B"},
        {1, 0, 300, 1, "B to A"},
    };

    GameModel board = GameModel::Start(5);
    for (const BoardClickStep &step : steps) {
        SCOPED_TRACE(step.what);
        board.click(step.rod);
        ASSERT_TRUE(game.clickBoard(step.rod * kColumnSpacing + step.dx, step.y, step.button));
        ASSERT_TRUE(game.waitForPicture([&](const QImage &picture) { return ShowsBoard(picture, board); }));
    }

    // The list shows one line per attempt, and a click on it saves them all.
    const QByteArray list = board.savedList();
    const int lines = static_cast<int>(board.listLines().size());
    ASSERT_EQ(lines, 6);
    auto row = [](int i) {
        return QRect(controls::kRect<"lb2">.left(), controls::kRect<"lb2">.top() + i * controls::kListRowHeight, 120,
                     controls::kListRowHeight);
    };
    EXPECT_TRUE(game.waitForPicture([&](const QImage &picture) {
        for (int i = 0; i < lines; ++i)
            if (!HasDarkPixel(picture, row(i)))
                return testing::AssertionFailure() << "list row " << i << " shows no text";
        if (HasDarkPixel(picture, row(lines)))
            return testing::AssertionFailure() << "list row " << lines << " shows text";
        return testing::AssertionSuccess();
    }));

    ASSERT_TRUE(game.click(row(2).center()));
    EXPECT_TRUE(game.waitForFile(game.moveListFile(), list));
}

} // namespace
} // namespace realwindow
