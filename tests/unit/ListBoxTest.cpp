// The list box for the moves: lines kept in order as Latin-1 and saved
// with CR LF, the view told of them when events are processed, its listClicked
// signal, rows 14 pixels high, a quarter million lines, and the keys
// through a long list that is still growing.
#include "platform/ListBox.h"
#include "../support/NamedCases.h"

#include "XKeyboard.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class ListBoxTest : public ::testing::Test {
protected:
    int viewRows() const { return box.model()->rowCount(); }
    QString viewText(int row) const { return box.model()->index(row, 0).data(Qt::DisplayRole).toString(); }

    platform::ListBox box;
};

TEST_F(ListBoxTest, KeepsLinesInOrderAndWritesThemWithCrLf)
{
    box.addLine(QStringLiteral("1\tA to C"));
    box.addLine(QStringLiteral("Fehler: A to C"));
    box.addLine(std::string_view("3\tA to B"));
    box.addLine(QString());
    box.addLine(QStringLiteral("too many moves"));
    ASSERT_EQ(box.count(), 5u);
    EXPECT_EQ(box.line(0), QStringLiteral("1\tA to C"));
    EXPECT_EQ(box.line(1), QStringLiteral("Fehler: A to C"));
    EXPECT_EQ(box.line(2), QStringLiteral("3\tA to B"));
    EXPECT_EQ(box.line(3), QString());
    EXPECT_EQ(box.line(4), QStringLiteral("too many moves"));
    EXPECT_EQ(box.lines().textWithCrLf(), "1\tA to C\r\nFehler: A to C\r\n3\tA to B\r\n\r\ntoo many moves\r\n");
}

TEST_F(ListBoxTest, StoresLatinOneCharactersAndMarksOthers)
{
    box.addLine(QStringLiteral("Gr\u00FC\u00DFe"));
    box.addLine(QStringLiteral("1 \u20AC"));
    EXPECT_EQ(box.line(0), QStringLiteral("Gr\u00FC\u00DFe"));
    EXPECT_EQ(box.line(1), QStringLiteral("1 ?"));
    EXPECT_EQ(box.lines().textWithCrLf(), "Gr\xFC\xDF" "e\r\n1 ?\r\n");
}

// Clearing empties the view too, also of lines it has not heard of yet;
// lines added afterwards are the only rows.
TEST_F(ListBoxTest, ClearLeavesNoStaleRows)
{
    box.addLine(std::string_view("1\tA to C"));
    QCoreApplication::processEvents();
    box.addLine(std::string_view("2\tA to B"));
    box.clear();
    EXPECT_EQ(box.count(), 0u);
    EXPECT_EQ(viewRows(), 0);
    box.addLine(std::string_view("Fehler: B to A"));
    QCoreApplication::processEvents();
    ASSERT_EQ(viewRows(), 1);
    EXPECT_EQ(viewText(0), QStringLiteral("Fehler: B to A"));
}

// "listClicked": a left click in a list that holds lines, and a key that moves
// the current line; nothing for an empty list, another button, or a key
// that leaves the line where it is.
TEST_F(ListBoxTest, ClickedByALeftClickOnLinesAndByKeysThatMoveTheLine)
{
    int clicks = 0;
    QObject::connect(&box, &platform::ListBox::listClicked, [&clicks] { ++clicks; });
    box.resize(200, 100);
    box.show();
    QWidget *rows = box.viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(clicks, 0) << "a click in an empty list";
    box.addLine(std::string_view("1\tA to C"));
    box.addLine(std::string_view("2\tA to B"));
    QCoreApplication::processEvents();
    QTest::mouseClick(rows, Qt::RightButton, {}, QPoint(20, 5));
    EXPECT_EQ(clicks, 0) << "the right button";
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(clicks, 1) << "a left click on the first line";
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(clicks, 2) << "a key that moves to the next line";
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(clicks, 2) << "a key at the last line";
}

// A held key moves the line on with its repeats, but reports once, at its
// first move, however its repeats arrive; the next press reports again.
class HeldKeyInTheList : public ListBoxTest, public ::testing::WithParamInterface<hanoi::test::Repeats> {};

TEST_P(HeldKeyInTheList, ReportsOncePerPress)
{
    int clicks = 0;
    QObject::connect(&box, &platform::ListBox::listClicked, [&clicks] { ++clicks; });
    for (int i = 1; i <= 100; ++i)
        box.addLine(std::to_string(i) + "\tA to C");
    box.resize(181, 100);
    box.show();
    QCoreApplication::processEvents();
    box.setCurrentIndex(box.model()->index(0, 0));

    hanoi::test::XKeyboard keyboard(&box);
    const hanoi::test::Key down{Qt::Key_Down};
    keyboard.holdDown(down);
    EXPECT_EQ(clicks, 1) << "the first press";
    for (int i = 0; i < 30; ++i)
        keyboard.repeat(down, GetParam());
    keyboard.letGo(down);
    EXPECT_EQ(box.currentIndex().row(), 31) << "the repeats did not move the line";
    EXPECT_EQ(clicks, 1) << "the repeats reported";

    keyboard.tap(down);
    EXPECT_EQ(box.currentIndex().row(), 32);
    EXPECT_EQ(clicks, 2) << "the next press";
}

INSTANTIATE_TEST_SUITE_P(Repeats, HeldKeyInTheList,
                         ::testing::Values(hanoi::test::Repeats::Marked, hanoi::test::Repeats::Unmarked),
                         hanoi::test::CaseName);

TEST_F(ListBoxTest, RowsAreFourteenPixelsHigh)
{
    for (int i = 1; i <= 3; ++i)
        box.addLine(std::to_string(i) + "\tA to C");
    box.resize(200, 300);
    box.show();
    QCoreApplication::processEvents();
    const QRect first = box.visualRect(box.model()->index(0, 0));
    const QRect third = box.visualRect(box.model()->index(2, 0));
    EXPECT_EQ(first.height(), 14);
    EXPECT_EQ(third.top() - first.top(), 28);
}

// A full 18-disk solve lists 262,143 moves.
TEST_F(ListBoxTest, HoldsAQuarterMillionLines)
{
    constexpr int kLines = 262143;
    std::size_t bytes = 0;
    for (int i = 1; i <= kLines; ++i) {
        const std::string line = std::to_string(i) + (i % 2 ? "\tA to B" : "\tC to A");
        bytes += line.size() + 2;
        box.addLine(line);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(box.count(), static_cast<std::size_t>(kLines));
    EXPECT_EQ(viewRows(), kLines);
    EXPECT_EQ(box.line(0), QStringLiteral("1\tA to B"));
    EXPECT_EQ(box.line(131071), QStringLiteral("131072\tC to A"));
    EXPECT_EQ(viewText(kLines - 1), QStringLiteral("262143\tA to B"));
    const std::string text = box.lines().textWithCrLf();
    EXPECT_EQ(text.size(), bytes);
    EXPECT_EQ(text.substr(text.size() - 17), "\r\n262143\tA to B\r\n");
}

// A listed solve adds lines and lets events in as it goes, so the view has
// laid out only the first part of a long list when a key reaches it. The
// keys still move by whole rows, a page being one row less than the list
// shows, and reach the last line.
TEST_F(ListBoxTest, KeysMoveTheCurrentLineThroughALongListThatIsStillGrowing)
{
    constexpr int kShownRows = 17;
    constexpr int kPage = kShownRows - 1;
    constexpr int kLines = 20000;
    box.resize(181, kShownRows * platform::ListBox::kItemHeight);
    box.show();
    for (int i = 1; i <= kLines; ++i) {
        box.addLine(std::to_string(i) + "\tA to C");
        if (i % 1000 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_EQ(viewRows(), kLines);

    constexpr int kLast = kLines - 1;
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {
        {Qt::Key_End, kLast},   {Qt::Key_PageUp, kLast - kPage}, {Qt::Key_PageUp, kLast - 2 * kPage},
        {Qt::Key_Down, kLast - 2 * kPage + 1}, {Qt::Key_PageDown, kLast - kPage + 1}, {Qt::Key_PageDown, kLast},
        {Qt::Key_Down, kLast},  {Qt::Key_Home, 0},              {Qt::Key_PageDown, kPage},
        {Qt::Key_Up, kPage - 1}, {Qt::Key_PageUp, 0},           {Qt::Key_Up, 0},
    };
    for (const auto &step : steps) {
        QTest::keyClick(&box, step.key);
        ASSERT_EQ(box.currentIndex().row(), step.row) << QKeySequence(step.key).toString().toStdString();
    }
}

} // namespace
