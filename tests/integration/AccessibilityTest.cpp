// The window as a screen reader sees it, through Qt's accessibility
// interfaces: a name for every control, counters named with their captions
// and kept current, the board as a list of its rods, told after every
// change and, during a solve, a few times a second; the board taking the
// focus when played, never from Tab; and the board's news, the sentence
// told of every step of the play and of every solve. The texts themselves,
// case by case, are tested without a window (tests/unit/SpokenTextsTest.cpp).
#include "AccessibilityEvents.h"
#include "WindowEventsSupport.h"

#include "display/BoardAnnouncer.h"
#include "display/Counters.h"
#include "display/SpokenTexts.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "platform/QtVersions.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace hanoi::itest {
namespace {

QAccessibleInterface *Accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString NameOf(QObject *object)
{
    QAccessibleInterface *iface = Accessible(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no accessible object>");
}

class Accessibility : public WindowEvents {
protected:
    void SetUp() override
    {
        WindowEvents::SetUp();
        showActiveWindow();
        board = Accessible(ui.get<"PB1">());
        ASSERT_NE(board, nullptr);
    }

    std::vector<QString> rodNames() const
    {
        std::vector<QString> names;
        for (int i = 0; i < board->childCount(); ++i)
            names.push_back(board->child(i)->text(QAccessible::Name));
        return names;
    }

    // The picked rod as the board tells it, from 1; 0 for none.
    int selectedRod() const
    {
        int selected = 0;
        for (int i = 0; i < board->childCount(); ++i)
            if (board->child(i)->state().selected) {
                EXPECT_EQ(selected, 0) << "two rods selected";
                selected = i + 1;
            }
        return selected;
    }

    // The events about the board and its rods since the last call.
    std::vector<SeenEvent> boardEvents()
    {
        std::vector<SeenEvent> about;
        // Announcements are news, not changes of the board.
        for (SeenEvent &event : events.take())
            if ((event.object == ui.get<"PB1">() || event.parentObject == ui.get<"PB1">()) && event.message.isEmpty())
                about.push_back(event);
        return about;
    }

    void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
    }

    // How long the solves whose reports are counted run.
    static constexpr qint64 kSolveRunMs = 1200;

    // Clicks "Solution" for a solve set up beforehand and, once it has run
    // about `ms` of real time, calls `stop` from the solve's message
    // processing to look and stop it. Returns how long it ran.
    qint64 runSolveFor(qint64 ms, const std::function<void()> &stop)
    {
        QElapsedTimer clock;
        WhileProcessing stopper([&] {
            if (Idle || MoveCount == 0)
                return false;
            if (!clock.isValid())
                clock.start();
            if (clock.elapsed() < ms)
                return false;
            stop();
            return true;
        });
        Click(ui.get<"Button2">());
        EXPECT_TRUE(stopper.done()) << "the solve ended before it was stopped";
        return clock.elapsed();
    }

    QAccessibleInterface *board = nullptr;
    RecordedEvents events;
};

// The names of the rods in play as the board stands now, as the spoken
// texts tell them.
std::vector<QString> RodNamesNow(bool fourRods)
{
    std::vector<QString> names;
    for (const BoardReport::Rod &rod : ReportBoard(fourRods, QString()).rods)
        names.push_back(rod.name);
    return names;
}

// An event of a type about rod `index` (-1: the board itself).
bool Has(const std::vector<SeenEvent> &events, QAccessible::Event type, int index = -1)
{
    return std::any_of(events.begin(), events.end(), [&](const SeenEvent &e) {
        return e.type == type && (index < 0 ? e.parentObject == nullptr : e.index == index);
    });
}

std::string Describe(const std::vector<SeenEvent> &events)
{
    std::string text;
    for (const SeenEvent &e : events)
        text += "  event 0x" + QString::number(e.type, 16).toStdString() + " rod " + std::to_string(e.index) + " \""
            + e.name.toStdString() + "\"\n";
    return text;
}

// ---------------------------------------------------------------------------
// Names

// A text of the layout table, as the window shows it.
QString Latin1(const char *text)
{
    return QString::fromLatin1(text);
}

struct NameCase {
    const char *control;
    QString name;  // what a screen reader says
    QString shown; // what the screen shows, unchanged; empty where it shows no text
};

TEST_F(Accessibility, EveryControlHasAName)
{
    const auto up = [](platform::UpDown *u) { return static_cast<QObject *>(u->upButton()); };
    const auto down = [](platform::UpDown *u) { return static_cast<QObject *>(u->downButton()); };
    const struct {
        QObject *object;
        NameCase expected;
    } cases[] = {
        {ui.get<"Edit1">(), {"Edit1", CaptionOf<"L1">(), QStringLiteral("5")}},
        {up(ui.get<"UpDown1">()), {"UpDown1 up", Latin1(kRow<"UpDown1">.upDown.upName), {}}},
        {down(ui.get<"UpDown1">()), {"UpDown1 down", Latin1(kRow<"UpDown1">.upDown.downName), {}}},
        {ui.get<"R1">(), {"R1", Latin1(kRow<"R1">.accessibleName), CaptionOf<"R1">()}},
        {ui.get<"R2">(), {"R2", Latin1(kRow<"R2">.accessibleName), CaptionOf<"R2">()}},
        {ui.get<"L7">(), {"L7", CaptionOf<"L2">() + QStringLiteral(": 31"), QStringLiteral("31")}},
        {ui.get<"p2L5">(), {"p2L5", CaptionOf<"L5">() + QStringLiteral(": 0"), QStringLiteral("0")}},
        {ui.get<"L4">(), {"L4", CaptionOf<"L6">(), {}}},
        {ui.get<"L9">(), {"L9", CaptionOf<"Anteil">(), {}}},
        {ui.get<"Button1">(), {"Button1", CaptionOf<"Button1">(), CaptionOf<"Button1">()}},
        {ui.get<"Button2">(), {"Button2", SolveButtonCaption(false), SolveButtonCaption(false)}},
        {ui.get<"Edit2">(), {"Edit2", CaptionOf<"L10">(), QStringLiteral("2")}},
        {up(ui.get<"UpDown2">()), {"UpDown2 up", Latin1(kRow<"UpDown2">.upDown.upName), {}}},
        {down(ui.get<"UpDown2">()), {"UpDown2 down", Latin1(kRow<"UpDown2">.upDown.downName), {}}},
        {ui.get<"CB1">(), {"CB1", CaptionOf<"CB1">(), CaptionOf<"CB1">()}},
        {ui.get<"c12">(), {"c12", CaptionOf<"c12">(), CaptionOf<"c12">()}},
        {ui.get<"lb2">(), {"lb2", CaptionOf<"L3">(), {}}},
        {ui.get<"PB1">(), {"PB1", Latin1(kRow<"PB1">.accessibleName), {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.control);
        EXPECT_EQ(NameOf(c.object), c.expected.name);
        QString shown;
        if (auto *label = qobject_cast<QLabel *>(c.object))
            shown = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(c.object))
            shown = button->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(c.object))
            shown = edit->text();
        EXPECT_EQ(shown, c.expected.shown) << "a visible text changed";
    }
}

// Whatever the window holds, nothing in its accessible tree that a user can
// reach or read goes without a name: only the panels, which hold controls,
// are unnamed.
TEST_F(Accessibility, NothingInTheTreeIsUnnamed)
{
    SetUpGame(ui, true, 4);
    for (int rod : {1, 2, 1, 2})
        clickBoard(RodX(true, rod)); // a line and an error line in the list
    QCoreApplication::processEvents();

    const std::set<QAccessible::Role> containers = {QAccessible::Client, QAccessible::Pane, QAccessible::Grouping,
                                                    QAccessible::Window};
    std::vector<std::string> unnamed;
    int visited = 0;
    std::function<void(QAccessibleInterface *, const std::string &)> walk = [&](QAccessibleInterface *node,
                                                                                 const std::string &path) {
        ++visited;
        const QObject *object = node->object();
        const std::string here = path + "/" + (object ? object->objectName().toStdString() : std::string("?"))
            + "[" + std::to_string(node->role()) + "]";
        if (!containers.count(node->role()) && !node->state().invisible && node->text(QAccessible::Name).isEmpty())
            unnamed.push_back(here);
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface *child = node->child(i))
                walk(child, here);
    };
    walk(Accessible(w.get()), "");
    EXPECT_GT(visited, 40);
    EXPECT_TRUE(unnamed.empty()) << "unnamed: " << ::testing::PrintToString(unnamed);
}

TEST_F(Accessibility, CountersAreNamedWithTheirCaptionsAndKeptCurrent)
{
    SetUpSolve(ui, false, 3, -1, true);
    events.take();
    clickBoard(RodX(false, 1));
    clickBoard(RodX(false, 3));
    EXPECT_EQ(NameOf(ui.get<"p2L5">()), CaptionOf<"L5">() + QStringLiteral(": 1"));
    EXPECT_EQ(NameOf(ui.get<"L9">()), CaptionOf<"Anteil">() + QStringLiteral(": 14.29"));
    EXPECT_EQ(NameOf(ui.get<"L7">()), CaptionOf<"L2">() + QStringLiteral(": 7"));
    std::set<QObject *> renamed;
    for (const SeenEvent &e : events.take())
        if (e.type == QAccessible::NameChanged)
            renamed.insert(e.object);
    EXPECT_TRUE(renamed.count(ui.get<"p2L5">()));
    EXPECT_TRUE(renamed.count(ui.get<"L9">()));

    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    ASSERT_EQ(MoveCount, 7);
    EXPECT_EQ(NameOf(ui.get<"p2L5">()), CaptionOf<"L5">() + QStringLiteral(": 7"));
    EXPECT_EQ(NameOf(ui.get<"L9">()), CaptionOf<"Anteil">() + QStringLiteral(": 100"));
    ASSERT_TRUE(ui.get<"L4">()->text().endsWith(QStringLiteral(" s")));
    EXPECT_EQ(NameOf(ui.get<"L4">()), CaptionOf<"L6">() + QStringLiteral(": ") + ui.get<"L4">()->text());
}

// ---------------------------------------------------------------------------
// The board

TEST_F(Accessibility, TheBoardListsItsRodsAndTellsEveryChange)
{
    // The first game: five disks on A, three rods.
    EXPECT_EQ(board->role(), QAccessible::List);
    EXPECT_TRUE(board->text(QAccessible::Description)
                    .startsWith(CaptionOf<"L11">().split(QLatin1Char('\n')).join(QString()).trimmed()
                                + QStringLiteral(".")))
        << board->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(board->text(QAccessible::Description).contains(QStringLiteral("Esc")));
    EXPECT_EQ(rodNames(), (std::vector<QString>{QStringLiteral("Rod A: 5 disks, top disk size 1"),
                                                QStringLiteral("Rod B: empty"), QStringLiteral("Rod C: empty")}));
    EXPECT_EQ(board->child(0)->text(QAccessible::Description), QStringLiteral("Sizes from the bottom up: 5, 4, 3, 2, 1"));
    EXPECT_EQ(board->child(0)->role(), QAccessible::ListItem);
    EXPECT_EQ(board->child(0)->parent(), board);
    EXPECT_EQ(board->indexOfChild(board->child(2)), 2);
    EXPECT_EQ(selectedRod(), 0);
    // A rod's place on the screen is its column, where a click hits it.
    const QRect columnC = board->child(2)->rect();
    EXPECT_EQ(columnC.center().x(), ui.get<"PB1">()->mapToGlobal(QPoint(RodX(false, 3), 0)).x());
    EXPECT_EQ(board->childAt(columnC.center().x(), columnC.center().y()), board->child(2));
    events.take();

    // A pick: A is selected, the board takes the focus, and nothing else
    // is told.
    press(Qt::Key_A);
    EXPECT_EQ(selectedRod(), 1);
    std::vector<SeenEvent> seen = boardEvents();
    EXPECT_TRUE(Has(seen, QAccessible::StateChanged, 0)) << Describe(seen);
    EXPECT_TRUE(Has(seen, QAccessible::Focus)) << Describe(seen);
    EXPECT_EQ(seen.size(), 2u) << Describe(seen);

    // A move: A and C are renamed, the pick goes.
    press(Qt::Key_C);
    EXPECT_EQ(rodNames(), (std::vector<QString>{QStringLiteral("Rod A: 4 disks, top disk size 2"),
                                                QStringLiteral("Rod B: empty"), QStringLiteral("Rod C: 1 disk, size 1")}));
    EXPECT_EQ(selectedRod(), 0);
    seen = boardEvents();
    EXPECT_TRUE(Has(seen, QAccessible::NameChanged, 0)) << Describe(seen);
    EXPECT_TRUE(Has(seen, QAccessible::NameChanged, 2)) << Describe(seen);
    EXPECT_FALSE(Has(seen, QAccessible::NameChanged, 1)) << Describe(seen);
    EXPECT_TRUE(Has(seen, QAccessible::StateChanged, 0)) << Describe(seen);

    // Four rods: a fourth child comes, the game starts afresh.
    QTest::mouseClick(ui.get<"R2">(), Qt::LeftButton);
    ASSERT_EQ(board->childCount(), 4);
    EXPECT_EQ(rodNames().back(), QStringLiteral("Rod D: empty"));
    EXPECT_EQ(rodNames().front(), QStringLiteral("Rod A: 5 disks, top disk size 1"));
    seen = boardEvents();
    EXPECT_TRUE(Has(seen, QAccessible::ObjectCreated, 3)) << Describe(seen);
    EXPECT_TRUE(Has(seen, QAccessible::ObjectReorder)) << Describe(seen);
    EXPECT_TRUE(Has(seen, QAccessible::NameChanged, 0)) << Describe(seen);

    press(Qt::Key_1);
    press(Qt::Key_4);
    EXPECT_EQ(rodNames().back(), QStringLiteral("Rod D: 1 disk, size 1"));
    QAccessibleInterface *rodD = board->child(3);

    // Back to three rods: the fourth goes.
    QTest::mouseClick(ui.get<"R1">(), Qt::LeftButton);
    EXPECT_EQ(board->childCount(), 3);
    EXPECT_FALSE(rodD->isValid());
    seen = boardEvents();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const SeenEvent &e) {
        return e.type == QAccessible::ObjectDestroyed && e.index == 3 && e.name == QStringLiteral("Rod D: 1 disk, size 1");
    })) << Describe(seen);
    EXPECT_TRUE(Has(seen, QAccessible::ObjectReorder)) << Describe(seen);

    // A reset after moves.
    clickBoard(RodX(false, 1));
    clickBoard(RodX(false, 2));
    boardEvents();
    QTest::mouseClick(ui.get<"Button1">(), Qt::LeftButton);
    EXPECT_EQ(rodNames()[1], QStringLiteral("Rod B: empty"));
    seen = boardEvents();
    EXPECT_TRUE(Has(seen, QAccessible::NameChanged, 1)) << Describe(seen);

    // The end of a solve.
    SetUpSolve(ui, false, 4, 0, true);
    boardEvents();
    QTest::mouseClick(ui.get<"Button2">(), Qt::LeftButton);
    EXPECT_EQ(rodNames(), (std::vector<QString>{QStringLiteral("Rod A: empty"), QStringLiteral("Rod B: empty"),
                                                QStringLiteral("Rod C: 4 disks, top disk size 1")}));
    seen = boardEvents();
    EXPECT_TRUE(Has(seen, QAccessible::NameChanged, 2)) << Describe(seen);
}

// A solve of millions of moves a second tells the board a few
// times a second: at the start, every report interval, at the end.
TEST_F(Accessibility, ASolveTellsTheBoardAFewTimesASecondNotEveryMove)
{
    SetUpSolve(ui, false, 24, 0, false);
    std::int64_t movesAtStop = 0;
    std::vector<SeenEvent> during;
    boardEvents();
    const qint64 ran = runSolveFor(kSolveRunMs, [&] {
        during = boardEvents();
        movesAtStop = MoveCount;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });

    // Rod A changes all the time, so each report renames it.
    const auto reports = std::count_if(during.begin(), during.end(), [](const SeenEvent &e) {
        return e.type == QAccessible::NameChanged && e.index == 0;
    });
    RecordProperty("board_reports", std::to_string(reports));
    RecordProperty("moves", std::to_string(movesAtStop));
    std::printf("%lld board reports in %lld ms of a solve that made %lld moves\n", static_cast<long long>(reports),
                static_cast<long long>(ran), static_cast<long long>(movesAtStop));
    EXPECT_GE(reports, 2) << "the board was not told while the solve ran";
    EXPECT_LE(reports, ran / kBoardReportMs + 2) << "told more often than every " << kBoardReportMs << " ms";
    EXPECT_GT(movesAtStop, 100 * reports);

    // Once stopped, the board is told how the solve left it.
    EXPECT_EQ(rodNames(), RodNamesNow(false));
}

// The counters change with every thousand moves of a quick solve, a
// thousand times a second; a screen reader hears them as it hears the
// board, a few times a second, and their names are right once it ends.
TEST_F(Accessibility, ASolveTellsTheCountersAFewTimesASecond)
{
    SetUpSolve(ui, false, 22, 0, false);
    std::vector<SeenEvent> during;
    QString shownMoves;
    events.take();
    const qint64 ran = runSolveFor(kSolveRunMs, [&] {
        during = events.take();
        shownMoves = ui.get<"p2L5">()->text();
        Click(ui.get<"Button2">()); // "Stop"
    });

    const std::vector<QObject *> counters = {ui.get<"p2L5">(), ui.get<"L4">(), ui.get<"L9">()};
    const auto renamed = std::count_if(during.begin(), during.end(), [&](const SeenEvent &e) {
        return e.type == QAccessible::NameChanged && std::find(counters.begin(), counters.end(), e.object) != counters.end();
    });
    EXPECT_GT(shownMoves.toLongLong(), 3000) << "the texts change as they always did";
    EXPECT_GE(renamed, 3) << "the counters were not told while the solve ran";
    EXPECT_LE(renamed, 3 * (ran / kBoardReportMs + 2)) << "told more often than every " << kBoardReportMs << " ms";

    // Once the solve has ended, each name says what its label shows.
    for (const auto &[label, caption] : {std::pair{ui.get<"p2L5">(), CaptionOf<"L5">()},
             {ui.get<"L4">(), CaptionOf<"L6">()}, {ui.get<"L9">(), CaptionOf<"Anteil">()},
             {ui.get<"L7">(), CaptionOf<"L2">()}})
        EXPECT_EQ(label->accessibleName(), caption + QStringLiteral(": ") + label->text());
}

// ---------------------------------------------------------------------------
// The focus: the board takes it when played, never from Tab

// The controls that have the focus after each of `presses` presses of Tab
// (Shift+Tab when `back`).
std::vector<std::string> Tabs(int presses, bool back)
{
    std::vector<std::string> visited;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *focus = QApplication::focusWidget();
        visited.push_back(focus ? focus->objectName().toStdString() : "<none>");
    }
    return visited;
}

TEST_F(Accessibility, TheBoardTakesTheFocusWhenPlayedAndTabLeavesItForThePanel)
{
    // The panel's Tab order, round and back to the start; the radio button
    // of the rod count in play only.
    const std::vector<std::string> forward = {"c12", "CB1", "R1", "Button1", "Button2", "Edit1", "Edit2", "lb2", "c12"};
    const std::vector<std::string> backward = {"lb2", "Edit2", "Edit1", "Button2", "Button1", "R1", "CB1", "c12", "lb2"};

    // At start "Show list of moves" has the focus; Tab goes round the panel
    // and never to the board.
    ASSERT_EQ(QApplication::focusWidget(), ui.get<"c12">());
    EXPECT_EQ(Tabs(8, false), std::vector<std::string>(forward.begin() + 1, forward.end()));
    EXPECT_EQ(Tabs(8, true), std::vector<std::string>(backward.begin(), backward.end() - 1));
    ASSERT_EQ(QApplication::focusWidget(), ui.get<"c12">());

    // A rod's key plays on the board and gives it the focus; a screen
    // reader is told.
    events.take();
    press(Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), ui.get<"PB1">());
    EXPECT_EQ(selectedRod(), 1);
    std::vector<SeenEvent> seen = boardEvents();
    EXPECT_TRUE(Has(seen, QAccessible::Focus)) << Describe(seen);
    EXPECT_TRUE(board->state().focused);
    // With the focus on the board the picture is the same as without: no
    // frame or mark of the focus.
    const QImage focused = ui.get<"PB1">()->grab().toImage();

    // Tab leaves the board for the first control of the panel, and goes on
    // round the panel.
    EXPECT_EQ(Tabs(9, false), forward);
    EXPECT_TRUE(ui.get<"PB1">()->grab().toImage() == focused) << "the focus shows on the board";

    // The next rod key moves the disk and brings the focus back; Shift+Tab
    // leaves the board for the last control of the panel.
    press(Qt::Key_C);
    ASSERT_EQ(MoveCount, 1);
    EXPECT_EQ(QApplication::focusWidget(), ui.get<"PB1">());
    EXPECT_EQ(Tabs(9, true), backward);

    // A click on the board takes the focus too, from wherever it is; the
    // rod keys keep working there.
    Click(ui.get<"Button1">());
    ASSERT_EQ(QApplication::focusWidget(), ui.get<"Button1">());
    clickBoard(RodX(false, 1));
    EXPECT_EQ(QApplication::focusWidget(), ui.get<"PB1">());
    EXPECT_EQ(selectedRod(), 1);
    press(Qt::Key_B);
    EXPECT_EQ(MoveCount, 1) << "the reset undid the move before";
    EXPECT_EQ(rodNames()[1], QStringLiteral("Rod B: 1 disk, size 1"));
}

// ---------------------------------------------------------------------------
// The news: each step told as it happens, wherever the focus is

class News : public Accessibility {
protected:
#if HANOI_QT_HAS_ANNOUNCEMENTS
    // Announcements leave no notification in the window.
    static constexpr std::size_t kNewsInWindow = 0;

    // The news told since the last call: the announcements, each made by a
    // control of the window (TheControlWithTheFocusTellsTheNews says which).
    std::vector<std::string> told()
    {
        std::vector<std::string> texts;
        for (const auto &[teller, text] : tellers())
            texts.push_back(text);
        return texts;
    }
    // The announcements since the last call, each with the control that
    // made it.
    std::vector<std::pair<QObject *, std::string>> tellers()
    {
        std::vector<std::pair<QObject *, std::string>> told;
        for (const SeenEvent &e : events.take())
            if (e.type == QAccessible::Announcement) {
                const auto *control = qobject_cast<QWidget *>(e.object);
                EXPECT_TRUE(control && control->window() == w.get())
                    << "announced by no control of the window: " << e.message.toStdString();
                told.emplace_back(e.object, e.message.toStdString());
            }
        return told;
    }
#else
    // The last few news keep their notifications, so that a screen reader
    // that reads one late reads what it told.
    static constexpr std::size_t kNewsInWindow = BoardAnnouncer::kNewsKept;

    // The news told since the last call: the names of the board's news
    // each time one was shown to a screen reader.
    std::vector<std::string> told()
    {
        const QList<QWidget *> news = w->findChildren<QWidget *>(QStringLiteral("boardNews"));
        std::vector<std::string> texts;
        for (const SeenEvent &e : events.take())
            if (e.type == QAccessible::ObjectShow && news.contains(e.object))
                texts.push_back(e.name.toStdString());
        return texts;
    }
#endif

    // The notifications a screen reader finds in the window: the names of
    // those shown, and of those hidden.
    std::pair<std::vector<std::string>, std::vector<std::string>> newsInWindow() const
    {
        std::pair<std::vector<std::string>, std::vector<std::string>> found;
        std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *iface) {
            if (iface->role() == QAccessible::Notification) {
                EXPECT_EQ(iface->rect().size(), QSize(0, 0)) << "the news shows on the screen";
                (iface->state().invisible ? found.second : found.first)
                    .push_back(iface->text(QAccessible::Name).toStdString());
            }
            for (int i = 0; i < iface->childCount(); ++i)
                if (QAccessibleInterface *child = iface->child(i))
                    walk(child);
        };
        walk(Accessible(w.get()));
        std::sort(found.second.begin(), found.second.end());
        return found;
    }

    // What newsInWindow() finds once `news` have been told, in order: the
    // latest shown, the others the window keeps hidden.
    static std::pair<std::vector<std::string>, std::vector<std::string>> newsLeftBy(const std::vector<std::string> &news)
    {
        const auto kept = static_cast<std::ptrdiff_t>(std::min(news.size(), kNewsInWindow));
        if (kept == 0)
            return {};
        std::vector<std::string> hidden(news.end() - kept, news.end() - 1);
        std::sort(hidden.begin(), hidden.end());
        return {{news.back()}, hidden};
    }
};

TEST_F(News, EachNewsIsToldOnceAndTheWindowKeepsAtMostTheLatestFew)
{
    using Names = std::vector<std::string>;
    // The window opened with its first game, and nothing was told.
    events.take();
    newWindow();
    showActiveWindow();
    EXPECT_EQ(told(), Names{});
    EXPECT_EQ(newsInWindow(), newsLeftBy({}));

    press(Qt::Key_A);
    Names news = told();
    EXPECT_EQ(news, Names{"A picked, 5 disks, top disk size 1"});
    EXPECT_EQ(newsInWindow(), newsLeftBy(news));

    // More news than the window keeps, twice round: one news a key, and
    // after each the latest few in the window.
    Names more;
    for (Qt::Key key : {Qt::Key_C, Qt::Key_C, Qt::Key_B, Qt::Key_A, Qt::Key_C, Qt::Key_A, Qt::Key_B, Qt::Key_A,
                        Qt::Key_B}) {
        press(key);
        const Names once = told();
        ASSERT_EQ(once.size(), 1u) << "after news " << news.size();
        more.push_back(once.front());
        news.push_back(once.front());
        EXPECT_EQ(newsInWindow(), newsLeftBy(news)) << "after news " << news.size();
    }
    EXPECT_EQ(Names(more.begin(), more.begin() + 4),
              (Names{"Move 1: A to C. A: 4 disks, top disk size 2. C: 1 disk, size 1", "C picked, 1 disk, size 1",
                     "Move 2: C to B. C: empty. B: 1 disk, size 1", "A picked, 4 disks, top disk size 2"}));
    ASSERT_GT(news.size(), 2 * kNewsInWindow);
}

struct PlayCase {
    const char *name;
    bool fourRods;
    int disks;
    std::vector<Qt::Key> keys;
    std::vector<std::string> news; // told for the keys, in order
};

#if HANOI_QT_HAS_ANNOUNCEMENTS
// The control that has the focus tells the news, the board while it is
// played: Orca drops an event that follows one of its kind from the same
// program within a tenth of a second unless it comes from the focused
// object, so a stop told by the board just after the solve's start, with
// the focus on "Stop", went unheard.
TEST_F(News, TheControlWithTheFocusTellsTheNews)
{
    tellers();
    Click(ui.get<"Edit1">());
    press(Qt::Key_Up); // six disks: a new game
    clickBoard(RodX(false, 1)); // the board takes the focus
    using Told = std::vector<std::pair<QObject *, std::string>>;
    EXPECT_EQ(tellers(), (Told{{ui.get<"Edit1">(), "New game: 6 disks on rod A, 3 rods"},
                              {ui.get<"PB1">(), "A picked, 6 disks, top disk size 1"}}));
}
#endif

TEST_F(News, EveryStepOfThePlayIsToldWithItsRodsAndMoves)
{
    const std::string pickA5 = "A picked, 5 disks, top disk size 1";
    const PlayCase cases[] = {
        {"a pick", false, 5, {Qt::Key_A}, {pickA5}},
        {"a move",
         false,
         5,
         {Qt::Key_A, Qt::Key_C},
         {pickA5, "Move 1: A to C. A: 4 disks, top disk size 2. C: 1 disk, size 1"}},
        {"an illegal attempt onto a smaller disk",
         false,
         5,
         {Qt::Key_1, Qt::Key_3, Qt::Key_1, Qt::Key_3},
         {pickA5, "Move 1: A to C. A: 4 disks, top disk size 2. C: 1 disk, size 1",
          "A picked, 4 disks, top disk size 2", "Fehler: A to C, counted as move 2"}},
        {"a pick of an empty rod", false, 5, {Qt::Key_B}, {"B is empty, nothing picked"}},
        {"a pick dropped", false, 5, {Qt::Key_A, Qt::Key_Escape}, {pickA5, "A no longer picked"}},
        {"Escape with nothing picked", false, 5, {Qt::Key_Escape}, {}},
        {"D with three rods", false, 5, {Qt::Key_D}, {}},
        {"a pick on the fourth rod", true, 3, {Qt::Key_A, Qt::Key_D, Qt::Key_D},
         {"A picked, 3 disks, top disk size 1", "Move 1: A to D. A: 2 disks, top disk size 2. D: 1 disk, size 1",
          "D picked, 1 disk, size 1"}},
    };
    for (const PlayCase &c : cases) {
        SCOPED_TRACE(c.name);
        press(Qt::Key_Escape); // a pick survives a new game
        SetUpGame(ui, c.fourRods, c.disks);
        told();
        for (Qt::Key key : c.keys)
            press(key);
        EXPECT_EQ(told(), c.news);
    }
}

TEST_F(News, AGameWonByKeysIsToldWithItsMoves)
{
    const struct {
        bool fourRods;
        std::vector<Qt::Key> keys; // a shortest game of three disks
        std::string last;
    } cases[] = {
        {false,
         {Qt::Key_A, Qt::Key_C, Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_B, Qt::Key_A, Qt::Key_C, Qt::Key_B, Qt::Key_A,
          Qt::Key_B, Qt::Key_C, Qt::Key_A, Qt::Key_C},
         "Move 7: A to C. A: empty. C: 3 disks, top disk size 1. You won in 7 moves (the minimum is 7)"},
        {true,
         {Qt::Key_A, Qt::Key_B, Qt::Key_A, Qt::Key_C, Qt::Key_A, Qt::Key_D, Qt::Key_C, Qt::Key_D, Qt::Key_B,
          Qt::Key_D},
         "Move 5: B to D. B: empty. D: 3 disks, top disk size 1. You won in 5 moves (the minimum is 5)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fourRods ? "four rods" : "three rods");
        SetUpGame(ui, c.fourRods, 3);
        told();
        for (Qt::Key key : c.keys)
            press(key);
        const std::vector<std::string> steps = told();
        ASSERT_EQ(steps.size(), c.keys.size());
        EXPECT_EQ(steps.back(), c.last);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i)
            EXPECT_EQ(steps[i].find("won"), std::string::npos) << steps[i];
    }
}

// A win is told once, by the news of the move that wins: the board's
// description stays as it was, since a screen reader speaks the focused
// board's new description at once and would tell the win a second time.
// A tower rebuilt after a solve is no win.
TEST_F(News, AGameWonByHandIsToldOnceByTheMoveThatWinsIt)
{
    auto wins = [](const std::vector<std::string> &news) {
        return std::count_if(news.begin(), news.end(),
                             [](const std::string &n) { return n.find("You won") != std::string::npos; });
    };
    SetUpGame(ui, true, 3);
    const QString description = board->text(QAccessible::Description);
    told();
    // Three disks on four rods in six moves, one of them an illegal attempt.
    for (int rod : {1, 2, 1, 3, 1, 2, 1, 4, 3, 4, 2, 4}) {
        clickBoard(RodX(true, rod));
        EXPECT_EQ(board->text(QAccessible::Description), description);
    }
    std::vector<std::string> news = told();
    ASSERT_EQ(static_cast<int>(Rods[4][0]), 3);
    EXPECT_EQ(news.back(), "Move 6: B to D. B: empty. D: 3 disks, top disk size 1. You won in 6 moves (the minimum is 5)");
    EXPECT_EQ(wins(news), 1);

    // An attempt after the win wins nothing; a disk taken off and put back
    // wins again, in more moves.
    for (int rod : {4, 4, 4, 1, 1, 4})
        clickBoard(RodX(true, rod));
    news = told();
    EXPECT_EQ(news.back(), "Move 9: A to D. A: empty. D: 3 disks, top disk size 1. You won in 9 moves (the minimum is 5)");
    EXPECT_EQ(wins(news), 1) << testing::PrintToString(news);

    // The tower a solve built, taken apart and built again by hand.
    SetUpSolve(ui, false, 3, 0, false);
    Click(ui.get<"Button2">());
    ASSERT_TRUE(Idle);
    for (int rod : {3, 2, 2, 3})
        clickBoard(RodX(false, rod));
    ASSERT_EQ(static_cast<int>(Rods[3][0]), 3);
    news = told();
    EXPECT_EQ(wins(news), 0) << testing::PrintToString(news);
    EXPECT_EQ(board->text(QAccessible::Description), description);
}

TEST_F(News, ASolveIsToldAtItsStartAndItsEndAndANewGameWhenSetUp)
{
    // A solve to its end, started from the keyboard.
    SetUpSolve(ui, false, 4, 0, false);
    const std::vector<std::string> setUp = told();
    ASSERT_FALSE(setUp.empty()) << "the new game was not told";
    EXPECT_EQ(setUp.back(), "New game: 4 disks on rod A, 3 rods");
    ui.get<"Button2">()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(Idle);
    EXPECT_EQ(told(), (std::vector<std::string>{"Solve started: 4 disks to rod C in 15 moves",
                                                "Solve ended: the tower stands on rod C after 15 moves"}));

    // A solve stopped by Escape, its counts said in full in the digit groups
    // of the user's locale; the counter of the minimum keeps its abbreviation.
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetUpSolve(ui, false, 30, 0, false);
    told();
    std::int64_t movesAtStop = 0;
    WhileProcessing stopper([&] {
        if (Idle || MoveCount < 1000)
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        movesAtStop = MoveCount;
        return true;
    });
    Click(ui.get<"Button2">());
    ASSERT_TRUE(stopper.done());
    ASSERT_LT(movesAtStop, 1000000);
    const std::vector<std::string> stopped = told();
    ASSERT_EQ(stopped.size(), 2u) << testing::PrintToString(stopped);
    EXPECT_EQ(stopped[0], "Solve started: 30 disks to rod C in 1,073,741,823 moves");
    const std::string lastThree = std::to_string(1000 + movesAtStop % 1000).substr(1);
    EXPECT_EQ(stopped[1], "Solve stopped after " + std::to_string(movesAtStop / 1000) + "," + lastThree + " moves");
    EXPECT_TRUE(ui.get<"L7">()->text().endsWith(QStringLiteral(" Md."))) << ui.get<"L7">()->text().toStdString();
    EXPECT_FALSE(board->text(QAccessible::Description).startsWith(QStringLiteral("Solved")));
}

} // namespace
} // namespace hanoi::itest
