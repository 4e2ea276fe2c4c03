// The up-down control and its edit: which typed texts become the
// position, steps by arrow buttons and keys, the limits, and the clicked
// signal after every step that changed the position.
#include "platform/UpDown.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The disk-count control: range 3..36, at 5, coupled to an edit.
class UpDownTest : public ::testing::Test {
protected:
    // The range comes before the position because setPosition clamps to it, and the edit is
    // coupled before the position so that the position is written into it. Each test therefore
    // starts with 5 in both the control and the edit.
    void SetUp() override
    {
        upDown.setRange(3, 36);
        upDown.setAssociate(&edit);
        upDown.setPosition(5);
        // The handler records the position and the edit's text as they stand while the signal is
        // delivered, so a test can tell what a click handler would read, not just what is there
        // after the step returns.
        QObject::connect(&upDown, &platform::UpDown::clicked, [this] {
            ++clicks;
            positionSeenByClick = upDown.Position();
            textSeenByClick = edit.text();
        });
    }

    // Declared before the control, so it is destroyed after it: the control never outlives the
    // edit it is coupled to.
    QLineEdit edit;
    platform::UpDown upDown;
    int clicks = 0;
    int positionSeenByClick = 0;
    QString textSeenByClick;
};

// A text of UTF-16 units, so that digits of other scripts can be given too. An expected 5 means
// that the text is rejected and the starting position stays.
struct TypedCase {
    const char16_t *text;
    int position; // expected after reading, from 5
};

// GoogleTest finds this by the type's namespace and prints a failing parameter as, for example,
// "7x" -> 5.
std::ostream &operator<<(std::ostream &os, const TypedCase &c)
{
    return os << '"' << QString::fromUtf16(c.text).toStdString() << "\" -> " << c.position;
}

class TypedText : public UpDownTest, public ::testing::WithParamInterface<TypedCase> {};

// Reading is free of side effects: a rejected text is neither corrected nor cleared, and no click
// is fired.
TEST_P(TypedText, BecomesThePositionOnlyIfAWholeNumberInRange)
{
    const QString text = QString::fromUtf16(GetParam().text);
    edit.setText(text);
    EXPECT_EQ(upDown.Position(), GetParam().position);
    EXPECT_EQ(edit.text(), text) << "reading the position changed the edit";
    EXPECT_EQ(clicks, 0);
}

// 4294967303 is 2^32 + 7, which would pass as 7 if the number were cut to 32 bits. Spaces around a
// number, a decimal point and an exponent make it no whole number here.
INSTANTIATE_TEST_SUITE_P(Texts, TypedText,
                         ::testing::Values(TypedCase{u"7", 7}, TypedCase{u"3", 3}, TypedCase{u"36", 36},
                                           TypedCase{u"2", 5}, TypedCase{u"37", 5}, TypedCase{u"40", 5},
                                           TypedCase{u"", 5}, TypedCase{u"abc", 5}, TypedCase{u"1O", 5},
                                           TypedCase{u"7x", 5}, TypedCase{u"-7", 5}, TypedCase{u"-", 5},
                                           TypedCase{u"99999999999", 5}, TypedCase{u"4294967303", 5},
                                           TypedCase{u" 5 ", 5}, TypedCase{u" 7", 5}, TypedCase{u"7 ", 5},
                                           TypedCase{u"1 2", 5}, TypedCase{u"7.0", 5}, TypedCase{u"1e1", 5},
                                           TypedCase{u"\u0667", 5},   // Arabic-Indic seven
                                           TypedCase{u"\uFF17", 5},   // full-width seven
                                           TypedCase{u"\u0969", 5})); // Devanagari three

TEST_F(UpDownTest, InvalidTextLeavesTheLastValidPosition)
{
    edit.setText(QStringLiteral("12"));
    EXPECT_EQ(upDown.Position(), 12);
    // The position to fall back on is the 12 read just before, not the 5 from the set-up.
    edit.setText(QStringLiteral("1x"));
    EXPECT_EQ(upDown.Position(), 12);
    EXPECT_EQ(edit.text(), QStringLiteral("1x"));
}

TEST(UpDownRange, NegativeNumbersAndSixteenBits)
{
    QLineEdit edit;
    platform::UpDown upDown;
    upDown.setRange(-32768, 32767);
    upDown.setAssociate(&edit);
    upDown.setPosition(0);
    for (const auto &[text, expected] : {std::pair{"-7", -7}, std::pair{"-32768", -32768}, std::pair{"32767", 32767},
                                         std::pair{"-0", 0}, std::pair{"--5", 0}, std::pair{"+5", 0},
                                         std::pair{"-32769", 0}}) {
        // Sets the fallback anew for each text, so a rejected one gives 0 whatever the text before
        // it gave.
        upDown.setPosition(0);
        edit.setText(QString::fromLatin1(text));
        EXPECT_EQ(upDown.Position(), expected) << text;
    }
    // Digits of other scripts are no digits here, even where their code
    // points would give a number within the range.
    upDown.setPosition(0);
    // Taking '0' from these code points gives 1584 and 1585, and 1584 * 10 + 1585 = 17425 lies
    // within this range. The range 3..36 would have turned that number away by itself.
    edit.setText(QString::fromUtf16(u"\u0660\u0661"));
    EXPECT_EQ(upDown.Position(), 0);
}

TEST_F(UpDownTest, StepFromTheTypedNumberAndWriteItBack)
{
    edit.setText(QStringLiteral("20"));
    // The step starts from the typed 20, not from the 5 set before, and the edit already shows 21
    // when the signal arrives.
    upDown.step(+1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(positionSeenByClick, 21);
    EXPECT_EQ(textSeenByClick, QStringLiteral("21")) << "the edit is written after the click handler ran";
    EXPECT_EQ(edit.text(), QStringLiteral("21"));

    upDown.step(-1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(upDown.Position(), 20);
    EXPECT_EQ(edit.text(), QStringLiteral("20"));
}

TEST_F(UpDownTest, StepAfterInvalidTextStartsFromTheLastPositionAndReplacesTheText)
{
    // 40 is above the range, so the step counts from 5 and its result, 6, overwrites the typed
    // text.
    edit.setText(QStringLiteral("40"));
    upDown.step(+1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(positionSeenByClick, 6);
    EXPECT_EQ(edit.text(), QStringLiteral("6"));
}

struct LimitCase {
    int start;
    int delta;
    const char *typed; // nullptr: leave the edit as the position wrote it
};

std::ostream &operator<<(std::ostream &os, const LimitCase &c)
{
    return os << "at " << c.start << (c.delta > 0 ? " up" : " down") << (c.typed ? ", typed " : "")
              << (c.typed ? c.typed : "");
}

class StepAtLimit : public UpDownTest, public ::testing::WithParamInterface<LimitCase> {};

// A step that cannot change the position is no step: no click, and the
// edit keeps whatever it shows, typed text included.
TEST_P(StepAtLimit, FiresNoClickAndLeavesTheEdit)
{
    const LimitCase c = GetParam();
    // This writes the start into the edit; a typed text then replaces it. "zz" and "0" are both
    // rejected, so the step still counts from the limit: 36 + 1 and 3 - 1 fall outside the range.
    upDown.setPosition(c.start);
    if (c.typed)
        edit.setText(QString::fromLatin1(c.typed));
    upDown.step(c.delta);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(upDown.Position(), c.start);
    EXPECT_EQ(edit.text(), c.typed ? QString::fromLatin1(c.typed) : QString::number(c.start));
}

INSTANTIATE_TEST_SUITE_P(Limits, StepAtLimit,
                         ::testing::Values(LimitCase{36, +1, nullptr}, LimitCase{3, -1, nullptr},
                                           LimitCase{36, +1, "zz"}, LimitCase{3, -1, "0"}));

TEST_F(UpDownTest, ArrowKeysInTheEditStep)
{
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("6"));
    // Two steps down from 6 reach 4, with one click for each key press.
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(upDown.Position(), 4);
    EXPECT_EQ(edit.text(), QStringLiteral("4"));

    // Other keys edit the text as usual and are read at the next step.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("30"));
    EXPECT_EQ(edit.text(), QStringLiteral("30"));
    EXPECT_EQ(clicks, 3);
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(positionSeenByClick, 31);
    EXPECT_EQ(edit.text(), QStringLiteral("31"));

    // Setting the position fires no click, and neither does the key press at the upper limit, so
    // the count stays at the four steps made before.
    upDown.setPosition(36);
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(clicks, 4);
}

TEST_F(UpDownTest, ArrowButtonsStep)
{
    // The control is never shown in this test, so it is given a size here; mouseClick aims at the
    // centre of each button.
    upDown.resize(17, 21);
    QTest::mouseClick(upDown.upButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit.text(), QStringLiteral("6"));
    QTest::mouseClick(upDown.downButton(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
}

TEST_F(UpDownTest, SetPositionAndRangeKeepThePositionInRange)
{
    // Out-of-range positions are clamped, not refused: 50 becomes 36 and -4 becomes 3, while a
    // typed text out of range is ignored.
    upDown.setPosition(50);
    EXPECT_EQ(upDown.Position(), 36);
    EXPECT_EQ(edit.text(), QStringLiteral("36"));
    upDown.setPosition(-4);
    EXPECT_EQ(upDown.Position(), 3);
    EXPECT_EQ(clicks, 0);
}

} // namespace
