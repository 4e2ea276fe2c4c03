// The number texts of the side panel: the general format's digits,
// rounding, notation and separator, whole numbers, and the minimum-moves
// label's change of form above a thousand million.
#include "display/Counters.h"
#include "platform/NumberFormat.h"
#include "puzzle/Reset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace {

using platform::FormatGeneral;

struct GeneralCase {
    double value;
    int precision;
    int exponentDigits;
    const char *text; // with "." as separator
};

std::ostream &operator<<(std::ostream &os, const GeneralCase &c)
{
    return os << std::hexfloat << c.value << std::defaultfloat << " p=" << c.precision << " e=" << c.exponentDigits
              << " -> " << c.text;
}

class GeneralFormat : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormat, WritesTheText)
{
    const GeneralCase &c = GetParam();
    EXPECT_EQ(FormatGeneral(c.value, c.precision, c.exponentDigits, QLatin1Char('.')).toStdString(), c.text);
}

// The texts the side panel shows: the part in %, the solve time.
INSTANTIATE_TEST_SUITE_P(PanelTexts, GeneralFormat,
                         ::testing::Values(GeneralCase{1 * 100.0 / 7, 4, 2, "14.29"},
                                           GeneralCase{3 * 100.0 / 7, 4, 2, "42.86"},
                                           GeneralCase{7 * 100.0 / 7, 4, 2, "100"},
                                           GeneralCase{8 * 100.0 / 7, 4, 2, "114.3"},
                                           GeneralCase{700 * 100.0 / 7, 4, 2, "1E04"},
                                           GeneralCase{10000.0, 4, 2, "1E04"},
                                           GeneralCase{1 * 100.0 / 1023, 4, 2, "0.09775"},
                                           GeneralCase{1 * 100.0 / 68719476735.0, 4, 2, "1.455E-09"},
                                           GeneralCase{1 * 100.0 / 5, 4, 2, "20"},
                                           GeneralCase{1 * 100.0 / 1793, 4, 2, "0.05577"},
                                           GeneralCase{2500 / 1000.0, 15, 0, "2.5"},
                                           GeneralCase{0.0, 15, 0, "0"},
                                           GeneralCase{-0.0, 4, 2, "0"}));

// Precision below 2 counts as 2, above 18 as 18; exponent width 0..4.
INSTANTIATE_TEST_SUITE_P(Clamping, GeneralFormat,
                         ::testing::Values(GeneralCase{1.0737, 1, 1, "1.1"},
                                           GeneralCase{1.0737, 0, 1, "1.1"},
                                           GeneralCase{1.0737, -5, 1, "1.1"},
                                           GeneralCase{1.0737, 2, 1, "1.1"},
                                           GeneralCase{1.0 + 0x1p-52, 18, 0, "1.00000000000000022"},
                                           GeneralCase{1.0 + 0x1p-52, 25, 0, "1.00000000000000022"},
                                           GeneralCase{1.0 + 0x1p-52, 17, 0, "1.0000000000000002"},
                                           GeneralCase{123456789.0, 4, 4, "1.235E0008"},
                                           GeneralCase{123456789.0, 4, 9, "1.235E0008"},
                                           GeneralCase{123456789.0, 4, 0, "1.235E8"},
                                           GeneralCase{123456789.0, 4, -3, "1.235E8"},
                                           GeneralCase{123456789.0, 4, 1, "1.235E8"},
                                           GeneralCase{123456789.0, 4, 2, "1.235E08"}));

// Ties are rounded away from zero; the values are exact in binary.
INSTANTIATE_TEST_SUITE_P(HalfUp, GeneralFormat,
                         ::testing::Values(GeneralCase{0.125, 2, 0, "0.13"},
                                           GeneralCase{0.375, 2, 0, "0.38"},
                                           GeneralCase{1.25, 2, 0, "1.3"},
                                           GeneralCase{12.5, 2, 0, "13"},
                                           GeneralCase{1234.5, 4, 0, "1235"},
                                           GeneralCase{12345.0, 4, 0, "1.235E4"},
                                           GeneralCase{0.0625, 2, 2, "0.063"},
                                           GeneralCase{-0.125, 2, 0, "-0.13"},
                                           GeneralCase{-12.5, 2, 0, "-13"},
                                           GeneralCase{0.1249999, 2, 0, "0.12"},
                                           GeneralCase{2.5, 2, 0, "2.5"},
                                           // the carry adds a digit before the point
                                           GeneralCase{0.99951171875, 3, 0, "1"},
                                           GeneralCase{9.96, 2, 0, "10"},
                                           GeneralCase{9999.5, 4, 2, "1E04"},
                                           GeneralCase{99999.0, 4, 2, "1E05"},
                                           GeneralCase{0.00009999, 2, 0, "0.0001"}));

// Where fixed notation ends and scientific begins, zero filling, signs.
INSTANTIATE_TEST_SUITE_P(Notation, GeneralFormat,
                         ::testing::Values(GeneralCase{0.000123, 4, 0, "0.000123"},
                                           GeneralCase{0.0000123, 4, 0, "1.23E-5"},
                                           GeneralCase{0.0000123, 4, 2, "1.23E-05"},
                                           GeneralCase{0.05, 15, 0, "0.05"},
                                           GeneralCase{1234.0, 4, 2, "1234"},
                                           GeneralCase{1200.0, 4, 2, "1200"},
                                           GeneralCase{1200.0, 2, 2, "1.2E03"},
                                           GeneralCase{1e14, 15, 0, "100000000000000"},
                                           GeneralCase{1e15, 15, 0, "1E15"},
                                           GeneralCase{123456789012345.0, 15, 0, "123456789012345"},
                                           GeneralCase{1234567890123456.0, 15, 0, "1.23456789012346E15"},
                                           GeneralCase{68719476735.0, 15, 0, "68719476735"},
                                           GeneralCase{1.5e-7, 4, 2, "1.5E-07"},
                                           GeneralCase{1e100, 15, 0, "1E100"},
                                           GeneralCase{1e-10, 4, 2, "1E-10"},
                                           GeneralCase{std::numeric_limits<double>::max(), 15, 0,
                                                       "1.79769313486232E308"},
                                           GeneralCase{std::numeric_limits<double>::denorm_min(), 4, 2,
                                                       "4.941E-324"},
                                           GeneralCase{-2.5, 15, 0, "-2.5"},
                                           GeneralCase{-100.0 / 7, 4, 2, "-14.29"},
                                           GeneralCase{-10000.0, 4, 2, "-1E04"},
                                           GeneralCase{-1e-10, 4, 2, "-1E-10"},
                                           GeneralCase{-0.05, 4, 2, "-0.05"}));

TEST(GeneralFormatSeparator, IsWrittenOnlyWhereDigitsFollowThePoint)
{
    const QChar comma(',');
    EXPECT_EQ(FormatGeneral(100.0 / 7, 4, 2, comma), QStringLiteral("14,29"));
    EXPECT_EQ(FormatGeneral(100.0 / 68719476735.0, 4, 2, comma), QStringLiteral("1,455E-09"));
    EXPECT_EQ(FormatGeneral(0.05, 4, 2, comma), QStringLiteral("0,05"));
    EXPECT_EQ(FormatGeneral(100.0, 4, 2, comma), QStringLiteral("100"));
    EXPECT_EQ(FormatGeneral(10000.0, 4, 2, comma), QStringLiteral("1E04"));
    EXPECT_EQ(FormatGeneral(1073741823.0 / 1e9, 2, 0, comma), QStringLiteral("1,1"));
}

TEST(GeneralFormatSeparator, DefaultsToTheLocaleSeparator)
{
    const QChar separator = platform::DecimalSeparator();
    EXPECT_FALSE(separator.isNull());
    EXPECT_EQ(platform::FormatGeneral(2.5, 15, 0), QStringLiteral("2") + separator + QStringLiteral("5"));
    EXPECT_EQ(platform::FloatText(0.125), QStringLiteral("0") + separator + QStringLiteral("125"));
}

TEST(IntText, IsPlainDecimal)
{
    EXPECT_EQ(platform::IntText(0), QStringLiteral("0"));
    EXPECT_EQ(platform::IntText(7), QStringLiteral("7"));
    EXPECT_EQ(platform::IntText(-7), QStringLiteral("-7"));
    EXPECT_EQ(platform::IntText(1000000), QStringLiteral("1000000"));
    EXPECT_EQ(platform::IntText(68719476735), QStringLiteral("68719476735"));
    EXPECT_EQ(platform::IntText(std::numeric_limits<std::int64_t>::min()),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(platform::IntText(std::numeric_limits<std::int64_t>::max()), QStringLiteral("9223372036854775807"));
}

// The minimum-moves label changes form strictly above a thousand million
// (the whole table of games is checked with the reset).
TEST(MinMovesText, ChangesFormStrictlyAboveOneThousandMillion)
{
    EXPECT_EQ(hanoi::MinMovesText(999999999), QStringLiteral("999999999"));
    EXPECT_EQ(hanoi::MinMovesText(1e9), QStringLiteral("1000000000"));
    EXPECT_EQ(hanoi::MinMovesText(1e9 + 1), QStringLiteral("1 Md."));
    EXPECT_EQ(hanoi::MinMovesText(9.96e9), QStringLiteral("10 Md."));
}

} // namespace
