// The window's events and its life: the first activation, the fixed window
// and its control names, the rod-count buttons and the up-downs with no solve
// running, text typed into the edits, returning to the window and paint
// requests of the window system, the solver's quick path on the screen,
// closing with and without a solve, and saving the list from the keyboard.
#include "IntegrationSupport.h"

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

#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

using test::WindowTest;

// The top row of the base plate, 120 pixels above the bottom of the board.
constexpr int kBaseLine = kBoardHeight - 120;
// What the picture shows beside a rod at a level where no disk lies.
constexpr platform::Color kWhite = platform::Rgb(255, 255, 255);
// A colour the board never uses: pixels the window system has lost.
constexpr platform::Color kLost = platform::Rgb(255, 0, 255);

// The height of a disk in a game of n disks: 18 pixels, less where the
// tower would not fit above the plate.
int DiskHeightFor(int n)
{
    // The integer division rounds down, so n disks of this height never need more rows than there
    // are. n must not be zero. PictureMismatch depends on this height to hit the middle of each
    // disk.
    const int fitting = (kBoardHeight - 120 - 40) / n;
    return fitting < 18 ? fitting : 18;
}

// The fill colour of a disk in a game of n disks.
platform::Color DiskFill(int disk, int n)
{
    // Each disk gets its own shade from an even step of 255 / (n + 2). With 5 disks the step is
    // 36: disk 1 has a = 36 and the colour (219, 219, 36), disk 5 has a = 180 and (75, 75, 180).
    // The blue part stays below 255, so no disk is filled with white and an empty level can be
    // told from an occupied one.
    const int a = (disk * (255 / (n + 2))) & 0xFF;
    return platform::Rgb(255 - a, 255 - a, a);
}

// Writes the colour as six hex digits for the failure texts. The mask drops the top byte, so the
// result is at most seven characters and fits the buffer with its end mark.
std::string Hex(platform::Color c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return text;
}

// Looks at every level of every rod in play, just right of the rod itself
// (inside even the smallest disk of 36): the fill colour of the disk lying there, or white. Returns the
// first place where the picture does not show `board`; empty when it does.
std::string PictureMismatch(const QImage &picture, bool fourRods, const Board &board, int n)
{
    const int height = DiskHeightFor(n);
    // Rods are numbered from 1, so entry 0 of the board is not looked at. Rod 4 is left out in a
    // three-rod game, where it may still hold disks of an earlier game.
    for (int r = 1; r <= (fourRods ? 4 : 3); ++r) {
        const std::vector<int> &rod = board[static_cast<std::size_t>(r)];
        // All n levels are visited on every rod, not only the occupied ones, so a disk that was
        // moved away but not erased is found too.
        for (int level = 1; level <= n; ++level) {
            const int x = RodX(fourRods, r) + 6;
            // The middle row of the level. With a height of 18, level 1 is read 9 rows above the
            // base line and level 2 27 rows above it.
            const int y = kBaseLine - level * height + height / 2;
            // A rod lists its disks from the bottom up: level 1 is entry 0. Levels above the rod's
            // size have to be white.
            const platform::Color want = level <= static_cast<int>(rod.size())
                ? DiskFill(rod[static_cast<std::size_t>(level) - 1], n)
                : kWhite;
            const platform::Color got = picture.pixel(x, y);
            if (got != want)
                return std::string("rod ") + RodLetter(r) + ", level " + std::to_string(level) + ": shows "
                    + Hex(got) + ", expected " + Hex(want);
        }
    }
    // Callers compare the result with an empty string, so a failure prints the rod, the level and
    // both colours.
    return {};
}

// The number of pixels in which two pictures of the board differ.
int DifferentPixels(const QImage &a, const QImage &b)
{
    // Pictures of different sizes count as different in every pixel of the first one, which also
    // keeps the loop from reading outside the second.
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    // Only the three colour bytes are compared; the top byte, which holds the alpha value, is
    // masked off.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu))
                ++count;
    return count;
}

// Everything the player sees of a game besides the board picture.
struct GameState {
    // The board and the counters come from the game's variables, the QString members from what the
    // window displays. Both are kept because they can differ: a reset sets the move count to zero
    // but leaves the counter labels as they were.
    Board board;
    std::int32_t disks = 0;
    std::int64_t moves = 0;
    std::vector<QString> lines;
    QString shownMoves;
    QString percent;
    QString minimum;
    bool picked = false;
    std::int32_t pickedRod = 0;

    // The defaulted comparison takes in each member, so a member added later is compared without
    // further work, provided StateOf fills it.
    bool operator==(const GameState &) const = default;
};

// Prints a short summary for failed comparisons. It gives the number of disks on each rod and the
// number of list lines, not their contents, so two unequal states can look alike here.
void PrintTo(const GameState &s, std::ostream *os)
{
    *os << "{" << s.disks << " disks, " << s.moves << " moves, " << s.lines.size() << " lines, rods";
    for (int r = 1; r <= 4; ++r)
        *os << " " << RodLetter(r) << ":" << s.board[static_cast<std::size_t>(r)].size();
    *os << ", shown " << s.shownMoves.toStdString() << " / " << s.percent.toStdString() << " / "
        << s.minimum.toStdString() << (s.picked ? ", picked " : ", no pick ") << s.pickedRod << "}";
}

// Takes a snapshot by value. Nothing in it refers to the window or the game afterwards, so it can
// be compared after both have moved on.
GameState StateOf(const Tfhano &window)
{
    GameState s;
    s.board = CurrentBoard();
    s.disks = DiskCount;
    s.moves = MoveCount;
    for (std::size_t i = 0; i < window.lb2->count(); ++i)
        s.lines.push_back(window.lb2->line(i));
    s.shownMoves = window.p2L5->text();
    s.percent = window.L9->text();
    s.minimum = window.L7->text();
    s.picked = SourceSelected;
    s.pickedRod = SourceRod;
    return s;
}

// Types `text` into an edit as the user does: everything selected and
// deleted, then one key press per character.
void TypeInto(QLineEdit *edit, const QString &text)
{
    // The keys go through the edit's own key handling, unlike setText. Each character is sent as
    // the text of an unknown key, which lets characters without a key of their own, such as a
    // full-width digit, be typed. An empty text just leaves the edit empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Counts the paint events that reach a widget.
class PaintCounter : public QObject {
public:
    // The filter belongs to this object and Qt removes it when the object is destroyed, so a
    // counter on the stack counts until the end of its scope.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on to the widget. With true the paint would be swallowed and the
        // board not drawn.
        return false;
    }
};

// The common ground of the tests below: showing the window, bringing a game into a state worth
// resetting, and checking a fresh one. The helpers use ASSERT macros and therefore return void; a
// failure in one ends that helper and is recorded, but the calling test goes on.
class WindowEvents : public WindowTest {
protected:
    // Shows the window and waits until the window system has shown it.
    void showWindow()
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Delivers what is still queued once the window is exposed, so that late paint events
        // don't fall into the test's own steps.
        QCoreApplication::processEvents();
    }

    // Tests of the keyboard focus need this one, since QApplication::focusWidget() is null while
    // no window of the program is active.
    void showActiveWindow()
    {
        showWindow();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // A legal move and an illegal attempt, then a pick: clicks at the
    // three-rod places of A and C, which are A and D with four rods. A game
    // in the middle that a reset would visibly undo.
    void playSomeMoves()
    {
        // The clicks go in pairs: 1 and 3 move the smallest disk to the third place, the next 1
        // and 3 try to put the second disk on top of it and are refused, and the last 3 picks that
        // rod up. The refused attempt is counted as well, hence a move count of 2.
        for (int rod : {1, 3, 1, 3, 3})
            clickBoard(RodX(false, rod));
        ASSERT_EQ(MoveCount, 2);
        ASSERT_TRUE(SourceSelected);
    }

    // The position is fresh: the starting board of the current disk count,
    // no moves, an empty list.
    void expectNewGame(int disks, bool fourRods)
    {
        // Compares the game's variables, the list and the picture on the screen with a fresh game.
        // The counter labels are left out because a reset doesn't touch them, and the pick because
        // it survives one.
        EXPECT_EQ(DiskCount, disks);
        Board expected = StartBoard(disks);
        Board board = CurrentBoard();
        if (!fourRods)
            board[4].clear(); // out of play
        EXPECT_EQ(board, expected);
        EXPECT_EQ(MoveCount, 0);
        EXPECT_EQ(w->lb2->count(), 0u);
        // The picture is compared with the expected board and not with the current one, so a wrong
        // board and a wrong drawing are reported separately.
        EXPECT_EQ(PictureMismatch(w->PB1->surface(), fourRods, expected, disks), "");
    }

    // The window system loses the pixels of the board: the next paint request
    // must draw them again from the game.
    void losePicture() { const_cast<QImage &>(w->PB1->surface()).fill(kLost); }
};

// ---------------------------------------------------------------------------
// Start-up

TEST_F(WindowEvents, FirstGameIsSetUpBeforeTheWindowIsShown)
{
    // The fixture has only constructed the window.
    ASSERT_FALSE(w->isVisible());
    // The images, the minimum label, the board and its picture must all be there straight after
    // construction. They are checked again once the window is shown, to see that showing it
    // neither changes nor repeats the setup.
    EXPECT_TRUE(ImagesExist());
    // The first game has 5 disks on three rods: 2^5 - 1 = 31 moves at least.
    EXPECT_EQ(w->L7->text(), QStringLiteral("31"));
    EXPECT_EQ(DiskCount, 5);
    EXPECT_EQ(CurrentBoard(), StartBoard(5));
    EXPECT_TRUE(Idle);
    EXPECT_FALSE(SourceSelected);
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, StartBoard(5), 5), "")
        << "the board is drawn before the first paint";

    // Kept only to compare addresses after the window has been shown; a different address means
    // that the image was made anew.
    const platform::Bitmap *board = BoardBitmap.get();
    showActiveWindow();
    // The first check asks the application and needs the active window; the second asks the window
    // itself for the control it would give the focus to.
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
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(w->minimumSize(), QSize(1008, 684));
    EXPECT_EQ(w->maximumSize(), QSize(1008, 684));
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->isWindow());

    // Pairs each object name with the member that should carry it, so that a control that got
    // another one's name is noticed.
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
        // The search covers all descendants, not just direct children. Exactly one match is
        // required, so a missing name and a name used twice both fail. The assertion also guards
        // front(), which must not be called on an empty list.
        const QList<QWidget *> found = w->findChildren<QWidget *>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_EQ(found.front(), control) << name;
    }
}

// ---------------------------------------------------------------------------
// Rod-count buttons with no solve running

TEST_F(WindowEvents, ClickOnTheCheckedThreeChangesNothing)
{
    // A radio button that is already checked stays checked when clicked, so this click is no
    // change of the rod count. The played moves and the pick show that no reset has run.
    SetUpGame(*w, false, 3);
    playSomeMoves();
    const GameState before = StateOf(*w);
    QTest::mouseClick(w->R1, Qt::LeftButton);
    EXPECT_TRUE(w->R1->isChecked());
    EXPECT_EQ(StateOf(*w), before);
}

TEST_F(WindowEvents, ClickOnFourSetsUpAFourRodGameWithTheSameDisks)
{
    // Rod D of an earlier four-rod game still holds a disk.
    SetUpGame(*w, true, 6);
    // Moves the smallest disk from rod A to rod D. The switch to three rods that follows starts a
    // new game but leaves rod 4 as it is.
    clickBoard(RodX(true, 1));
    clickBoard(RodX(true, 4));
    QTest::mouseClick(w->R1, Qt::LeftButton);
    ASSERT_TRUE(w->R1->isChecked());
    // Makes sure that the leftover is really there. Without it the later check for an empty rod D
    // would prove nothing.
    ASSERT_EQ(Rods[4][0], 1);
    playSomeMoves();
    // Read after the moves, so the label shows a count that the reset must leave standing.
    const QString shownMoves = w->p2L5->text();

    QTest::mouseClick(w->R2, Qt::LeftButton);
    ASSERT_TRUE(w->R2->isChecked());
    EXPECT_FALSE(w->R1->isChecked());
    EXPECT_EQ(w->L7->text(), QStringLiteral("17"));
    // With four rods expectNewGame compares rod D too, so the disk left there must have been
    // cleared away.
    expectNewGame(6, true);
    EXPECT_EQ(w->p2L5->text(), shownMoves) << "the reset leaves the counter labels";

    // And back: a new three-rod game.
    playSomeMoves();
    // With four rods the moves just played went between A and D. The way back to three rods has to
    // undo them and restore the minimum of 2^6 - 1 = 63.
    QTest::mouseClick(w->R1, Qt::LeftButton);
    EXPECT_EQ(w->L7->text(), QStringLiteral("63"));
    expectNewGame(6, false);
}

TEST_F(WindowEvents, ArrowKeyOnTheRodButtonsStartsANewGame)
{
    showActiveWindow();
    SetUpGame(*w, false, 4);
    // The arrow keys only move the check within the group when one of its buttons receives them.
    // The window has to be active for the focus to take hold.
    w->R1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->R1);
    playSomeMoves();

    // Qt moves the focus and the check together here, without a mouse click, and the window must
    // treat this like a click on the other button. The minimum goes from 15 to 9 for four disks.
    QTest::keyClick(w->R1, Qt::Key_Right);
    ASSERT_TRUE(w->R2->isChecked()) << "the key did not move the check";
    EXPECT_EQ(w->L7->text(), QStringLiteral("9"));
    expectNewGame(4, true);

    // One legal move from A to D, so that the way back also has something to undo.
    clickBoard(RodX(true, 1));
    clickBoard(RodX(true, 4));
    ASSERT_EQ(MoveCount, 1);
    // Sent to whichever control has the focus now, because the first key moved it away from R1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ASSERT_TRUE(w->R1->isChecked());
    EXPECT_EQ(w->L7->text(), QStringLiteral("15"));
    expectNewGame(4, false);
}

// ---------------------------------------------------------------------------
// Up-downs with no solve running

enum class Input { UpArrow, DownArrow, UpKey, DownKey };

// One step of an up-down with its expected outcome. start and after are equal in the limit cases,
// and exactly those have newGame false.
struct StepCase {
    std::string name;
    bool disks;       // UpDown1; otherwise the delay factor, UpDown2
    int start;        // position before the step
    Input input;
    int after;        // position after it
    bool newGame;
    QString minimum;  // L7 after the step
};

void PrintTo(const StepCase &c, std::ostream *os) { *os << c.name; }

class IdleUpDownStep : public WindowEvents, public ::testing::WithParamInterface<StepCase> {};

// One body serves both up-downs. A step must start a new game if the position changes and leave
// everything alone if it doesn't, whether it comes from an arrow or from a key in the edit.
TEST_P(IdleUpDownStep, StartsANewGameUnlessAtALimit)
{
    const StepCase &c = GetParam();
    platform::UpDown *upDown = c.disks ? w->UpDown1 : w->UpDown2;
    QLineEdit *edit = c.disks ? w->Edit1 : w->Edit2;
    // In the delay cases the game has 5 disks, so the expected minimum there is 31 throughout.
    const int disks = c.disks ? c.start : 5;
    // The position is set before the game is set up and the moves are played after both, so the
    // step under test is the first thing that could undo them.
    upDown->setPosition(c.start);
    SetUpGame(*w, false, disks);
    playSomeMoves();
    const GameState before = StateOf(*w);

    switch (c.input) {
    case Input::UpArrow:
        QTest::mouseClick(upDown->upButton(), Qt::LeftButton);
        break;
    case Input::DownArrow:
        QTest::mouseClick(upDown->downButton(), Qt::LeftButton);
        break;
    case Input::UpKey:
        QTest::keyClick(edit, Qt::Key_Up);
        break;
    case Input::DownKey:
        QTest::keyClick(edit, Qt::Key_Down);
        break;
    }

    EXPECT_EQ(edit->text(), QString::number(c.after));
    EXPECT_EQ(upDown->Position(), c.after);
    if (c.newGame) {
        // A disk step must lead to a game with the new count; a delay step must start a new game
        // with the count it had.
        expectNewGame(c.disks ? c.after : disks, false);
    } else {
        EXPECT_EQ(StateOf(*w), before) << "a step at the limit must not reset";
    }
    EXPECT_EQ(w->L7->text(), c.minimum);
    EXPECT_TRUE(SourceSelected) << "the pick survives";
}

INSTANTIATE_TEST_SUITE_P(
    WindowEvents, IdleUpDownStep,
    ::testing::Values(StepCase{"DisksAt36Up", true, 36, Input::UpArrow, 36, false, "69 Md."},
                      StepCase{"DisksAt35Up", true, 35, Input::UpArrow, 36, true, "69 Md."},
                      StepCase{"DisksAt3Down", true, 3, Input::DownArrow, 3, false, "7"},
                      StepCase{"DisksAt7Down", true, 7, Input::DownArrow, 6, true, "63"},
                      StepCase{"DisksUpKeyInTheEdit", true, 5, Input::UpKey, 6, true, "63"},
                      StepCase{"DisksDownKeyInTheEdit", true, 4, Input::DownKey, 3, true, "7"},
                      StepCase{"DisksUpKeyAt36", true, 36, Input::UpKey, 36, false, "69 Md."},
                      StepCase{"DelayUp", false, 2, Input::UpArrow, 3, true, "31"},
                      StepCase{"DelayDownToMinusOne", false, 0, Input::DownArrow, -1, true, "31"},
                      StepCase{"DelayAt20Up", false, 20, Input::UpArrow, 20, false, "31"},
                      StepCase{"DelayAtMinusOneDownKey", false, -1, Input::DownKey, -1, false, "31"},
                      StepCase{"DelayUpKeyInTheEdit", false, 2, Input::UpKey, 3, true, "31"}),
    [](const auto &p) { return p.param.name; });

// Holds the arrow down until three steps have happened and checks the game within each step, by
// wrapping the up-down's click handler.
TEST_F(WindowEvents, HeldArrowStartsANewGameAtEveryStep)
{
    showWindow();
    SetUpGame(*w, false, 5);
    playSomeMoves();

    // After every step: check the new game, then play in it so that the
    // next step has something to undo.
    std::vector<std::string> faults;
    int steps = 0;
    // A copy of the window's handler. The wrapper calls it first, so the checks see the game as
    // the handler has left it.
    const std::function<void()> handler = w->UpDown1->onClick;
    w->UpDown1->onClick = [&] {
        handler();
        ++steps;
        const int shown = w->Edit1->text().toInt();
        if (DiskCount != shown || CurrentBoard() != StartBoard(shown) || MoveCount != 0 || w->lb2->count() != 0)
            faults.push_back("step " + std::to_string(steps) + " to " + std::to_string(shown)
                             + " did not start a new game");
        // Moves the smallest disk from A to B. If the next step didn't reset, the move count and
        // the board would give it away.
        clickBoard(RodX(false, 1));
        clickBoard(RodX(false, 2));
    };

    QToolButton *up = w->UpDown1->upButton();
    QTest::mousePress(up, Qt::LeftButton);
    // Repeated steps come from a timer of the button, so the event loop has to run while the arrow
    // is held; the wait does that for up to ten seconds.
    const bool repeated = QTest::qWaitFor([&] { return steps >= 3; }, 10000);
    QTest::mouseRelease(up, Qt::LeftButton);
    // The wrapper refers to locals of this test. The original is put back before the assertions,
    // any of which could leave the test early.
    w->UpDown1->onClick = handler;

    ASSERT_TRUE(repeated) << "holding the arrow repeated " << steps << " times";
    EXPECT_EQ(faults, std::vector<std::string>{});
    // Further steps may come in before the release, so the expected count follows the counted
    // steps: three of them make 8 disks.
    EXPECT_EQ(DiskCount, 5 + steps) << "one disk more per step";
    EXPECT_EQ(w->Edit1->text(), QString::number(5 + steps));
    EXPECT_EQ(MoveCount, 1) << "the move made after the last step";
}

// ---------------------------------------------------------------------------
// Text typed into the edits

struct TypedCase {
    // valid decides whether the disk-count test expects the typed number or the last position. The
    // delay test goes by its own shown member instead.
    std::string name;
    QString text;
    bool valid; // a whole number within the range
};

void PrintTo(const TypedCase &c, std::ostream *os) { *os << c.name; }

// Texts that no up-down takes, in either edit.
const std::vector<TypedCase> kRejectedTexts = {
    {"Letters", QStringLiteral("abc"), false},
    {"Empty", QString(), false},
    {"Blanks", QStringLiteral("   "), false},
    {"BlankInside", QStringLiteral("1 2"), false},
    {"TwentyDigits", QStringLiteral("12345678901234567890"), false},
    {"FullWidthDigit", QStringLiteral("\uFF15"), false},
    {"AccentedLetter", QStringLiteral("\u00E9"), false},
    {"MinusOnly", QStringLiteral("-"), false},
    {"Fraction", QStringLiteral("5.5"), false},
};

// Adds the cases around the range of 3 to 36 to the texts that no edit accepts: 2 and 37 just
// outside, 3 on the lower end, 12 well inside.
std::vector<TypedCase> DiskTexts()
{
    std::vector<TypedCase> cases = kRejectedTexts;
    cases.push_back({"Forty", QStringLiteral("40"), false});
    cases.push_back({"MinusSeven", QStringLiteral("-7"), false});
    cases.push_back({"BelowTheRange", QStringLiteral("2"), false});
    cases.push_back({"AboveTheRange", QStringLiteral("37"), false});
    cases.push_back({"Twelve", QStringLiteral("12"), true});
    cases.push_back({"Three", QStringLiteral("3"), true});
    return cases;
}

class TypedDiskCount : public WindowEvents, public ::testing::WithParamInterface<TypedCase> {};

// Typing, reset and next step are checked in turn. For "40" the disk counts are 7 while typing, 7
// after the reset and 8 after the step; for "12" they are 7, 12 and 13.
TEST_P(TypedDiskCount, NextResetUsesItOrTheLastPosition)
{
    const TypedCase &c = GetParam();
    SetUpGame(*w, false, 5);
    // The last position comes from two steps, not from the layout.
    QTest::mouseClick(w->UpDown1->upButton(), Qt::LeftButton);
    QTest::mouseClick(w->UpDown1->upButton(), Qt::LeftButton);
    // Two steps up from 5. As 7 is neither the count of the setup nor one of the typed values, it
    // can only come from the last position.
    ASSERT_EQ(DiskCount, 7);
    playSomeMoves();

    TypeInto(w->Edit1, c.text);
    ASSERT_EQ(w->Edit1->text(), c.text);
    EXPECT_EQ(DiskCount, 7) << "typing alone changes nothing";
    EXPECT_EQ(MoveCount, 2);

    QTest::mouseClick(w->Button1, Qt::LeftButton);
    // Only a valid text is converted. For a rejected one toInt would give 0 or, as with "40", a
    // number that is out of range.
    const int expected = c.valid ? c.text.toInt() : 7;
    expectNewGame(expected, false);
    EXPECT_EQ(w->Edit1->text(), c.text) << "the edit keeps the typed text until the next step";

    // The next step starts from the position in force and writes it back.
    QTest::mouseClick(w->UpDown1->upButton(), Qt::LeftButton);
    // The text is replaced by the new position only now, at the step; up to here the edit showed
    // what was typed.
    EXPECT_EQ(w->Edit1->text(), QString::number(expected + 1));
    expectNewGame(expected + 1, false);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, TypedDiskCount, ::testing::ValuesIn(DiskTexts()),
                         [](const auto &p) { return p.param.name; });

// What a solve shows of its moves tells the delay factor it uses: nothing
// below zero, each move at once at zero, and above zero each move with the
// counters refreshed after it.
enum class Shown { Nothing, EachMove, EachMoveAndCounters };

const char *ShownName(Shown s)
{
    switch (s) {
    case Shown::Nothing:
        return "nothing";
    case Shown::EachMove:
        return "each move";
    case Shown::EachMoveAndCounters:
        return "each move and the counters";
    }
    // Reached only for a value outside the enumerators; it gives the function a result on every
    // path.
    return "?";
}

struct DelayCase {
    TypedCase typed;
    Shown shown;
};

void PrintTo(const DelayCase &c, std::ostream *os) { *os << c.typed.name; }

// Rejected texts fall back to position 0 and so show each move without refreshed counters. The two
// accepted texts lead to the other two outcomes, which tells them apart from the fallback. -2 and
// 21 are the first numbers outside the range.
std::vector<DelayCase> DelayTexts()
{
    std::vector<DelayCase> cases;
    for (const TypedCase &c : kRejectedTexts)
        cases.push_back({c, Shown::EachMove});
    cases.push_back({{"MinusTwo", QStringLiteral("-2"), false}, Shown::EachMove});
    cases.push_back({{"TwentyOne", QStringLiteral("21"), false}, Shown::EachMove});
    cases.push_back({{"Forty", QStringLiteral("40"), false}, Shown::EachMove});
    cases.push_back({{"MinusOne", QStringLiteral("-1"), true}, Shown::Nothing});
    cases.push_back({{"One", QStringLiteral("1"), true}, Shown::EachMoveAndCounters});
    return cases;
}

class TypedDelayFactor : public WindowEvents, public ::testing::WithParamInterface<DelayCase> {};

// The delay factor in use can't be seen directly, so the test watches the canvas while three disks
// are solved and works out the factor's sign from what was drawn and when.
TEST_P(TypedDelayFactor, SolveUsesItOrTheLastPosition)
{
    const DelayCase &c = GetParam();
    SetUpGame(*w, false, 3);
    // The last position, 0, comes from two steps down from the layout's 2.
    QTest::mouseClick(w->UpDown2->downButton(), Qt::LeftButton);
    QTest::mouseClick(w->UpDown2->downButton(), Qt::LeftButton);
    ASSERT_EQ(w->Edit2->text(), QStringLiteral("0"));
    TypeInto(w->Edit2, c.typed.text);
    ASSERT_EQ(w->Edit2->text(), c.typed.text);

    // Watch what the solve draws between the reset and its final repaint.
    std::set<std::int64_t> drawnAt;
    // Set when the label differs from its text before the solve while a move is being drawn.
    // Full-width pictures are left out, so a refresh at the very end doesn't count.
    bool countersRefreshed = false;
    const QString countersBefore = w->p2L5->text();
    platform::Canvas &canvas = w->PB1->canvas();
    const auto showOnScreen = canvas.onChanged;
    canvas.onChanged = [&](const QRect &rect) {
        // The window's own callback still runs first; the test only listens in.
        showOnScreen(rect);
        if (Idle || rect.width() >= kBoardWidth)
            return; // the reset's and the final full pictures
        drawnAt.insert(MoveCount);
        if (w->p2L5->text() != countersBefore)
            countersRefreshed = true;
    };
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    // Put back at once after the solve, because the wrapper refers to locals that end with the
    // test.
    canvas.onChanged = showOnScreen;

    ASSERT_EQ(MoveCount, 7);
    // No drawing at all means a factor below zero. Otherwise the counters decide between zero and
    // a factor above it.
    const Shown shown = drawnAt.empty() ? Shown::Nothing
        : countersRefreshed              ? Shown::EachMoveAndCounters
                                         : Shown::EachMove;
    // The names are compared as strings, which makes the failure message readable; comparing two
    // char pointers would compare addresses.
    EXPECT_EQ(ShownName(shown), std::string(ShownName(c.shown)));
    if (c.shown != Shown::Nothing) {
        // Not just some moves but each of the seven must have been drawn while its own number was
        // the current one.
        EXPECT_EQ(drawnAt, (std::set<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    }
    EXPECT_EQ(w->Edit2->text(), c.typed.text);
    EXPECT_EQ(CurrentBoard()[3], StartBoard(3)[1]);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, TypedDelayFactor, ::testing::ValuesIn(DelayTexts()),
                         [](const auto &p) { return p.param.typed.name; });

// "12" typed into the disk edit waits for whatever runs the reset next.
struct TriggerCase {
    // An action of the user that runs the reset, with the state expected after it. minimum is 2^12
    // - 1 = 4095 for three rods and 81 for four.
    std::string name;
    std::function<void(Tfhano &)> trigger;
    bool fourRods;
    bool solved;
    QString minimum;
};

void PrintTo(const TriggerCase &c, std::ostream *os) { *os << c.name; }

class TypedTwelve : public WindowEvents, public ::testing::WithParamInterface<TriggerCase> {};

// The typed 12 must change nothing until the trigger runs, and then count in full, whichever
// control the trigger belongs to.
TEST_P(TypedTwelve, TakesEffectAtTheNextReset)
{
    const TriggerCase &c = GetParam();
    SetUpGame(*w, false, 5);
    // Keeps the solving case silent, and leaves room for the case that steps the delay factor up:
    // from -1 the step changes the position and so causes a reset.
    w->UpDown2->setPosition(-1);
    playSomeMoves();
    const GameState before = StateOf(*w);
    TypeInto(w->Edit1, QStringLiteral("12"));
    // The comparison includes the minimum label and the list, so a half-done reset would be seen
    // as well.
    EXPECT_EQ(StateOf(*w), before) << "typing alone changes nothing";

    c.trigger(*w);

    EXPECT_EQ(DiskCount, 12);
    EXPECT_EQ(w->L7->text(), c.minimum);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("12"));
    if (c.solved) {
        // 4095 moves belong to 12 disks; a solve with the old count of 5 would have stopped at 31.
        EXPECT_EQ(MoveCount, 4095);
        EXPECT_EQ(CurrentBoard()[3], StartBoard(12)[1]);
    } else {
        expectNewGame(12, c.fourRods);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowEvents, TypedTwelve,
    ::testing::Values(
        TriggerCase{"ResetButton", [](Tfhano &win) { QTest::mouseClick(win.Button1, Qt::LeftButton); }, false,
                    false, "4095"},
        TriggerCase{"RodCountChange", [](Tfhano &win) { QTest::mouseClick(win.R2, Qt::LeftButton); }, true, false,
                    "81"},
        TriggerCase{"DelayFactorStep",
                    [](Tfhano &win) { QTest::mouseClick(win.UpDown2->upButton(), Qt::LeftButton); }, false, false,
                    "4095"},
        TriggerCase{"SolveStart", [](Tfhano &win) { QTest::mouseClick(win.Button2, Qt::LeftButton); }, false, true,
                    "4095"}),
    [](const auto &p) { return p.param.name; });

// ---------------------------------------------------------------------------
// Returning to the window and paint requests of the window system

struct ReturnCase {
    // An action that makes the window inactive, hidden or stale and brings it back. The same type
    // serves the paint requests further down.
    std::string name;
    std::function<void(Tfhano &)> act;
};

void PrintTo(const ReturnCase &c, std::ostream *os) { *os << c.name; }

void HideAndShow(Tfhano &win)
{
    win.hide();
    // Lets the hiding take effect before the window is shown again, so that the two don't run
    // together.
    QCoreApplication::processEvents();
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
}

void MinimiseAndRestore(Tfhano &win)
{
    win.showMinimized();
    // As with hiding, the minimising has to be processed before the window is restored.
    QCoreApplication::processEvents();
    win.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
}

// The first two cases send the events directly and so don't depend on the window system; the
// others take the way a user would. An ASSERT inside these functions ends only the function, and
// the test goes on with the failure recorded.
const std::vector<ReturnCase> kReturns = {
    {"ActivateEvent",
     [](Tfhano &win) {
         QEvent deactivate(QEvent::WindowDeactivate);
         // sendEvent delivers at once and doesn't take ownership, so events on the stack are fine
         // here.
         QApplication::sendEvent(&win, &deactivate);
         QEvent activate(QEvent::WindowActivate);
         QApplication::sendEvent(&win, &activate);
     }},
    {"FocusInEvent",
     [](Tfhano &win) {
         QFocusEvent window(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(&win, &window);
         QFocusEvent control(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
         QApplication::sendEvent(win.c12, &control);
     }},
    {"AnotherWindowAndBack",
     [](Tfhano &win) {
         // A second window takes the activation away. It is destroyed at the end of the lambda,
         // after the first window has become active again.
         QWidget other;
         other.resize(200, 100);
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         win.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
     }},
    {"HideAndShow", HideAndShow},
    {"MinimiseAndRestore", MinimiseAndRestore},
};

class ReturnToWindow : public WindowEvents, public ::testing::WithParamInterface<ReturnCase> {};

// Coming back must not start a new game, draw a different picture or create the images again.
// Moves and a pick are made beforehand, so a reset would show in the state and in the picture.
TEST_P(ReturnToWindow, KeepsTheGameAndItsPicture)
{
    showActiveWindow();
    SetUpGame(*w, false, 6);
    playSomeMoves();
    QCoreApplication::processEvents();
    const GameState before = StateOf(*w);
    // A deep copy is needed, since the surface itself may be drawn on during the action.
    const QImage picture = w->PB1->surface().copy();
    const platform::Bitmap *board = BoardBitmap.get();
    const platform::Bitmap *strip = EraseStrip.get();
    const platform::Bitmap *strip4 = EraseStrip4.get();

    GetParam().act(*w);
    QCoreApplication::processEvents();

    EXPECT_EQ(StateOf(*w), before);
    EXPECT_EQ(DifferentPixels(w->PB1->surface(), picture), 0);
    // The comparison above shows that nothing changed; this one shows that the picture was right
    // for the board to begin with.
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, before.board, 6), "");
    EXPECT_EQ(BoardBitmap.get(), board) << "images made again";
    EXPECT_EQ(EraseStrip.get(), strip);
    EXPECT_EQ(EraseStrip4.get(), strip4);
    EXPECT_TRUE(Idle);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, ReturnToWindow, ::testing::ValuesIn(kReturns),
                         [](const auto &p) { return p.param.name; });

// Both make the board box paint itself: one by a direct call, the other by way of the window
// system.
const std::vector<ReturnCase> kPaintRequests = {
    {"RepaintOfTheWholeBox", [](Tfhano &win) { win.PB1->repaint(); }},
    {"ExposeAfterHideAndShow", HideAndShow},
};

class PaintRequest : public WindowEvents, public ::testing::WithParamInterface<ReturnCase> {};

// The pixels are overwritten with a colour the board doesn't use, and the next paint has to
// restore them from the game alone. A paint that merely kept the old surface would leave that
// colour standing.
TEST_P(PaintRequest, DrawsTheBoardAgainAsItWas)
{
    showWindow();
    SetUpGame(*w, true, 7);
    // Disk 1 goes from A to B, disk 2 from A to C, and the last click picks B. Both moves are
    // legal, so disks lie on three of the four rods.
    for (int rod : {1, 2, 1, 3, 2})
        clickBoard(RodX(true, rod));
    ASSERT_EQ(MoveCount, 2);
    QCoreApplication::processEvents();
    const GameState before = StateOf(*w);
    // Copied before the pixels are lost; this is the picture the paint has to bring back.
    const QImage picture = w->PB1->surface().copy();

    PaintCounter paints(w->PB1);
    losePicture();
    GetParam().act(*w);
    // The request may arrive later than the action, so the test waits for a paint event and
    // doesn't compare a picture that nobody has drawn yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000)) << "no paint request reached the board";
    QCoreApplication::processEvents();

    EXPECT_EQ(DifferentPixels(w->PB1->surface(), picture), 0);
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), true, before.board, 7), "");
    EXPECT_EQ(StateOf(*w), before);
}

INSTANTIATE_TEST_SUITE_P(WindowEvents, PaintRequest, ::testing::ValuesIn(kPaintRequests),
                         [](const auto &p) { return p.param.name; });

// ---------------------------------------------------------------------------
// The solver's quick path on the screen

TEST_F(WindowEvents, SilentSolveKeepsTheStartingPictureUntilAPaintRequest)
{
    // Eighteen disks keep the solve going long enough to let events in. From within it the test
    // first checks that the screen still shows the start, then forces a paint and expects the
    // position reached so far.
    showWindow();
    w->c12->setChecked(false);
    w->CB1->setChecked(false);
    w->UpDown2->setPosition(-1);
    SetUpGame(*w, false, 18);
    QCoreApplication::processEvents();
    const QImage start = w->PB1->surface().copy();
    ASSERT_EQ(PictureMismatch(start, false, StartBoard(18), 18), "");

    WhileProcessing actor([&] {
        // Returning false asks to be called again. The callback waits until the solve is running
        // and has made a move, since before that there is nothing to tell from the starting
        // position.
        if (Idle || MoveCount == 0)
            return false;
        // Taken once and used for both pictures and the comparison afterwards, which shows that
        // painting made no move of its own.
        const Board now = CurrentBoard();
        EXPECT_NE(now, StartBoard(18));
        EXPECT_EQ(DifferentPixels(w->PB1->surface(), start), 0) << "a silent solve drew on the screen";
        // repaint() paints before it returns, so the surface can be checked in the next line.
        w->PB1->repaint();
        EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, now, 18), "") << "after the paint request";
        EXPECT_EQ(CurrentBoard(), now);
        EXPECT_FALSE(Idle) << "painting stopped the solve";
        return true;
    });
    QTest::mouseClick(w->Button2, Qt::LeftButton);

    ASSERT_TRUE(actor.done()) << "the solve never let events in";
    // 2^18 - 1 = 262,143: the interruption neither cost nor added a move.
    EXPECT_EQ(MoveCount, 262143);
    // The expected end: all rods empty but the third, which holds the full starting tower.
    Board tower;
    tower[3] = StartBoard(18)[1];
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, tower, 18), "");
}

TEST_F(WindowEvents, ZeroDelayShowsEachMoveWithoutRenderingTheBoard)
{
    // There are two pictures here: the surface that the screen shows, and the board image behind
    // it. With no delay the moves go straight to the surface, while the board image keeps the
    // starting position until the solve is over.
    showWindow();
    w->c12->setChecked(false);
    w->CB1->setChecked(false);
    w->UpDown2->setPosition(0);
    SetUpGame(*w, false, 5);
    QCoreApplication::processEvents();

    WhileProcessing actor([&] {
        if (Idle || MoveCount == 0)
            return false;
        const Board now = CurrentBoard();
        // Makes sure that at least one move has changed the board; otherwise both pictures would
        // show the start and the test would prove nothing.
        EXPECT_NE(now, StartBoard(5));
        EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, now, 5), "") << "after move " << MoveCount;
        EXPECT_EQ(PictureMismatch(BoardBitmap->image(), false, StartBoard(5), 5), "")
            << "the board image was rendered during the solve";
        return true;
    });
    QTest::mouseClick(w->Button2, Qt::LeftButton);

    ASSERT_TRUE(actor.done()) << "the solve never let events in";
    EXPECT_EQ(MoveCount, 31);
    Board tower;
    tower[3] = StartBoard(5)[1];
    // After the solve the surface has to show the finished tower as well.
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, tower, 5), "");
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(WindowEvents, CloseWithNoSolveReleasesTheImagesAndNothingIsDrawnAfterwards)
{
    // With no solve running the close is accepted at once and the images are released. The rest of
    // the test then calls on the window in the ways that could still reach it, and expects the
    // picture and the game to stay as they were.
    showWindow();
    SetUpGame(*w, false, 5);
    playSomeMoves();
    QCoreApplication::processEvents();
    // The last picture before the close, against which each later attempt to draw is compared.
    const QImage picture = w->PB1->surface().copy();

    EXPECT_TRUE(w->close());
    EXPECT_FALSE(ImagesExist());
    EXPECT_EQ(EraseStrip, nullptr);
    EXPECT_EQ(EraseStrip4, nullptr);
    EXPECT_FALSE(w->isVisible());

    // Paint requests that still reach the window draw nothing.
    w->PB1Paint();
    EXPECT_EQ(DifferentPixels(w->PB1->surface(), picture), 0);
    // Counts from here on, to prove that the paint events did arrive and were handled without
    // drawing.
    PaintCounter paints(w->PB1);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->PB1->repaint();
    EXPECT_GT(paints.count, 0);
    EXPECT_EQ(DifferentPixels(w->PB1->surface(), picture), 0);
    EXPECT_FALSE(ImagesExist());

    // A "Solution" click that still arrives starts no solve, in any mode.
    const std::int64_t moves = MoveCount;
    // The click handlers are called directly, once with CB1 off and once with it on, so that every
    // way of starting is tried with the images gone.
    for (const bool animated : {false, true}) {
        w->CB1->setChecked(animated);
        w->Edit2->setText(QStringLiteral("0"));
        w->D2Click();
        w->d2click4();
    }
    EXPECT_EQ(MoveCount, moves);
    EXPECT_TRUE(Idle);
    EXPECT_EQ(DifferentPixels(w->PB1->surface(), picture), 0);
}

// The disk counts are chosen by the case, so that the solve is still under way when the test
// closes the window.
struct CloseCase {
    std::string name;
    bool fourRods;
    int disks;
    bool stoppedFirst; // closed after "Stop", while the solve unwinds
};

void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }

class CloseDuringSolve : public WindowEvents, public ::testing::WithParamInterface<CloseCase> {};

// The close is requested from inside the running solve. It has to be refused at first, because the
// solve still needs the window and the images, then stop the solve, and be carried out once that
// has returned.
TEST_P(CloseDuringSolve, StopsTheSolveAndClosesWhenItHasUnwound)
{
    const CloseCase &c = GetParam();
    showWindow();
    w->c12->setChecked(false);
    w->CB1->setChecked(false);
    w->UpDown2->setPosition(-1);
    SetUpGame(*w, c.fourRods, c.disks);
    QCoreApplication::processEvents();

    // These start with the values a failure would give, so a callback that never got as far as
    // setting them can't make the checks pass.
    std::int64_t movesAtClose = -1;
    bool closed = true;
    bool visibleAfterClose = false;
    bool imagesAfterClose = false;
    WhileProcessing actor([&] {
        if (Idle || MoveCount == 0)
            return false;
        // Read before anything is stopped; every later comparison of the move count refers to it.
        movesAtClose = MoveCount;
        if (c.stoppedFirst)
            QTest::mouseClick(w->Button2, Qt::LeftButton);
        // close() returns false when the window refuses the close event. The window is then still
        // visible and its images still exist.
        closed = w->close();
        EXPECT_TRUE(Idle) << "the close asks the solve to stop";
        visibleAfterClose = w->isVisible();
        imagesAfterClose = ImagesExist();
        // "Solution" while the close is pending starts nothing.
        const Board board = CurrentBoard();
        // The button starts a solve when none is running, and Idle is true already although the
        // old solve hasn't returned. The click must not slip in a new one.
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        EXPECT_TRUE(Idle);
        EXPECT_EQ(MoveCount, movesAtClose);
        EXPECT_EQ(CurrentBoard(), board);
        return true;
    });
    // The solve runs inside this click, so the lines below are reached only when it has unwound.
    QTest::mouseClick(w->Button2, Qt::LeftButton);

    ASSERT_TRUE(actor.done()) << "the solve never let events in";
    EXPECT_FALSE(closed) << "the close must wait for the solve";
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(imagesAfterClose);
    EXPECT_EQ(MoveCount, movesAtClose) << "moves made after the close";
    // Fewer moves than a full solution needs shows that the solve was really cut short and hadn't
    // just finished.
    EXPECT_LT(MoveCount, static_cast<std::int64_t>(MinMoves));
    // A stopped solve must leave a legal position, with no disk lost, doubled or lying on a
    // smaller one.
    EXPECT_EQ(BoardViolation(c.fourRods ? 4 : 3, c.disks), "");
    // The solve's closing steps still had the images: the counters and the
    // picture of the position reached.
    EXPECT_EQ(w->p2L5->text(), QString::number(movesAtClose));
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), c.fourRods, CurrentBoard(), c.disks), "");
    EXPECT_EQ(w->Button2->text(), QStringLiteral("Solution"));

    // Nor does a click that comes before the pending close is carried out.
    const Board board = CurrentBoard();
    // Between the end of the solve and the pending close the window is still there and can be
    // clicked.
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    EXPECT_EQ(MoveCount, movesAtClose);
    EXPECT_EQ(CurrentBoard(), board);

    // The pending close is carried out from the event loop, so the test has to let events run
    // until the window is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000)) << "the window was not closed";
    EXPECT_FALSE(ImagesExist());
    EXPECT_EQ(EraseStrip, nullptr);
    EXPECT_EQ(EraseStrip4, nullptr);
    EXPECT_EQ(CurrentBoard(), board);
}

// The third case closes after "Stop", when Idle is true but the solve is still on the stack; a
// check of Idle alone would take that for no solve running.
INSTANTIATE_TEST_SUITE_P(WindowEvents, CloseDuringSolve,
                         ::testing::Values(CloseCase{"ThreeRods", false, 18, false}, CloseCase{"FourRods", true, 20, false},
                                           CloseCase{"ThreeRodsWhileStopping", false, 18, true}),
                         [](const auto &p) { return p.param.name; });

// A stopped solve that hasn't returned yet can have a second one started on top of it. A close
// during the second must wait for both, since the first still uses the window and the images once
// the second has ended.
TEST_F(WindowEvents, CloseDuringASolveInsideAStoppedOneWaitsForTheOutermost)
{
    showWindow();
    w->c12->setChecked(false);
    w->CB1->setChecked(false);
    w->UpDown2->setPosition(-1);
    SetUpGame(*w, false, 18);
    QCoreApplication::processEvents();

    // Created inside the outer callback but read after it, so it is declared out here. It is
    // filled in only then, as otherwise it would act during the first solve.
    std::optional<WhileProcessing> closer;
    bool closed = true;
    std::int64_t movesAtClose = -1;
    bool visibleAfterInner = false;
    bool imagesAfterInner = false;
    WhileProcessing outer([&] {
        if (Idle || MoveCount == 0)
            return false;
        QTest::mouseClick(w->Button2, Qt::LeftButton); // stop
        // Set up before the next click, because that click returns only after the inner solve has
        // ended.
        closer.emplace([&] {
            if (Idle || MoveCount == 0)
                return false;
            movesAtClose = MoveCount;
            closed = w->close();
            return true;
        });
        QTest::mouseClick(w->Button2, Qt::LeftButton); // a new solve while the stopped one unwinds
        // Gives a close that was queued too early the chance to be carried out here, where the two
        // values read next would reveal it.
        QCoreApplication::processEvents();
        visibleAfterInner = w->isVisible();
        imagesAfterInner = ImagesExist();
        return true;
    });
    QTest::mouseClick(w->Button2, Qt::LeftButton);

    ASSERT_TRUE(outer.done()) << "the solve never let events in";
    ASSERT_TRUE(closer && closer->done()) << "the inner solve never let events in";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(visibleAfterInner) << "closed while the first solve was still on the stack";
    EXPECT_TRUE(imagesAfterInner);
    // After the close neither of the two solves may make another move while it unwinds.
    EXPECT_EQ(MoveCount, movesAtClose);
    EXPECT_EQ(PictureMismatch(w->PB1->surface(), false, CurrentBoard(), 18), "");

    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 5000)) << "the window was not closed";
    EXPECT_FALSE(ImagesExist());
}

// ---------------------------------------------------------------------------
// The move list from the keyboard

class ListKeyboard : public WindowEvents {
protected:
    // The list is saved under a relative name, so these tests run in a directory of their own. If
    // it can't be entered, the assertion keeps the test body from running and writing elsewhere.
    void SetUp() override
    {
        WindowEvents::SetUp();
        ASSERT_TRUE(dir.entered());
    }

    // A missing file gives a marker text and not an empty array, so it can't be mistaken for a
    // file that was saved empty.
    QByteArray saved() const
    {
        QFile file(QDir(dir.path()).absoluteFilePath(QStringLiteral("xxx.xxx")));
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<no file>");
        return file.readAll();
    }
    // Called between the steps, so that a file found afterwards must come from the latest key.
    void removeSaved() const { QFile::remove(QDir(dir.path()).absoluteFilePath(QStringLiteral("xxx.xxx"))); }

    WorkingDirectory dir;
};

// The line is changed by the program, by a key that moves the selection and by a key that can't
// move it. Only the second may write the file.
TEST_F(ListKeyboard, ChangeOfTheSelectedLineSavesTheList)
{
    showActiveWindow();
    SetUpGame(*w, false, 3);
    // The smallest disk goes from A to C, the second is refused on top of it, and then goes to B.
    // The refused attempt takes number 2, so the last line carries number 3.
    for (int rod : {1, 3, 1, 3, 1, 2})
        clickBoard(RodX(false, rod));
    QCoreApplication::processEvents(); // the list shows its rows
    const QByteArray expected("1\tA to C\r\nFehler: A to C\r\n3\tA to B\r\n");

    w->lb2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->lb2);
    // Gives the keys a line to start from. This change comes from the program, so no file may
    // appear.
    w->lb2->setCurrentIndex(w->lb2->model()->index(0, 0));
    EXPECT_EQ(saved(), QByteArray("<no file>")) << "only the user's change saves";

    QTest::keyClick(w->lb2, Qt::Key_Down);
    ASSERT_EQ(w->lb2->currentIndex().row(), 1);
    EXPECT_EQ(saved(), expected);

    // The text would be the same as before, so without removing the old file this step couldn't
    // show that it saved anything.
    removeSaved();
    QTest::keyClick(w->lb2, Qt::Key_Up);
    ASSERT_EQ(w->lb2->currentIndex().row(), 0);
    EXPECT_EQ(saved(), expected);

    // A key that leaves the line where it is saves nothing.
    removeSaved();
    QTest::keyClick(w->lb2, Qt::Key_Up);
    // The first line is already selected, so the key has nowhere to go and the selection doesn't
    // change.
    ASSERT_EQ(w->lb2->currentIndex().row(), 0);
    EXPECT_EQ(saved(), QByteArray("<no file>"));
    EXPECT_EQ(w->lb2->count(), 3u);
}

} // namespace
} // namespace hanoi::itest
