#include "GameFixture.h"

#include "platform/NumberFormat.h"
#include "puzzle/Counters.h"
#include "puzzle/Reset.h"
#include "puzzle/State.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace hanoi {
namespace {

class NewGameTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetGlobals(); }
    void TearDown() override { test::ResetGlobals(); }

    // Leaves something in every slot, as a finished game would.
    static void scribbleOnRods()
    {
        for (int r = 0; r <= kMaxRods; ++r)
            for (int k = 0; k < kSlots; ++k)
                Rods[r][k] = 90 + r;
    }

    static ::testing::AssertionResult towerOnRodA(int n)
    {
        if (Rods[1][0] != n)
            return ::testing::AssertionFailure() << "rod A holds " << Rods[1][0] << " disks";
        for (int k = 1; k <= n; ++k)
            if (Rods[1][k] != k)
                return ::testing::AssertionFailure() << "level " << k << " of rod A holds " << Rods[1][k];
        for (int k = n + 1; k < kSlots; ++k)
            if (Rods[1][k] != 0)
                return ::testing::AssertionFailure() << "slot " << k << " of rod A above the tower holds " << Rods[1][k];
        return ::testing::AssertionSuccess();
    }

    static ::testing::AssertionResult rodEmpty(int r)
    {
        for (int k = 0; k < kSlots; ++k)
            if (Rods[r][k] != 0)
                return ::testing::AssertionFailure() << "rod " << r << " slot " << k << " holds " << Rods[r][k];
        return ::testing::AssertionSuccess();
    }
};

// The text of the minimum-moves label with the locale's separator.
QString withLocaleSeparator(const char *text)
{
    return QString::fromLatin1(text).replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")),
                                             QStringLiteral("\\1") + platform::DecimalSeparator() + QStringLiteral("\\2"));
}

struct GameRow {
    int n;
    double minThree;
    const char *textThree;
    double minFour;
    const char *textFour;
    int colorStep;
    int widthStepThree;
    int widthStepFour;
};

TEST_F(NewGameTest, MinimumMovesLabelAndStepsForEveryGameSize)
{
    const std::vector<GameRow> table = {
        {3, 7, "7", 5, "5", 51, 16, 13},
        {4, 15, "15", 9, "9", 42, 14, 11},
        {5, 31, "31", 13, "13", 36, 12, 10},
        {6, 63, "63", 17, "17", 31, 11, 8},
        {7, 127, "127", 25, "25", 28, 10, 8},
        {8, 255, "255", 33, "33", 25, 9, 7},
        {10, 1023, "1023", 49, "49", 21, 7, 6},
        {11, 2047, "2047", 65, "65", 19, 7, 5},
        {16, 65535, "65535", 161, "161", 14, 5, 4},
        {22, 4194303, "4194303", 385, "385", 10, 4, 3},
        {29, 536870911, "536870911", 897, "897", 8, 3, 2},
        {30, 1073741823, "1.1 Md.", 1025, "1025", 7, 3, 2},
        {31, 2147483647, "2.1 Md.", 1153, "1153", 7, 2, 2},
        {32, 4294967295, "4.3 Md.", 1281, "1281", 7, 2, 2},
        {33, 8589934591, "8.6 Md.", 1409, "1409", 7, 2, 2},
        {34, 17179869183, "17 Md.", 1537, "1537", 7, 2, 2},
        {35, 34359738367, "34 Md.", 1665, "1665", 6, 2, 2},
        {36, 68719476735, "69 Md.", 1793, "1793", 6, 2, 2},
    };
    for (const GameRow &row : table) {
        SCOPED_TRACE(::testing::Message() << row.n << " disks");

        NewGame(false, row.n);
        EXPECT_EQ(DiskCount, row.n);
        EXPECT_EQ(MinMoves, row.minThree) << "three rods";
        EXPECT_EQ(MinimumMoves(false, row.n), row.minThree);
        EXPECT_EQ(MinMovesText(MinMoves), withLocaleSeparator(row.textThree)) << "three rods";
        EXPECT_EQ(ColorStep, row.colorStep) << "three rods";
        EXPECT_EQ(WidthStep, row.widthStepThree) << "three rods";

        NewGame(true, row.n);
        EXPECT_EQ(DiskCount, row.n);
        EXPECT_EQ(MinMoves, row.minFour) << "four rods";
        EXPECT_EQ(MinimumMoves(true, row.n), row.minFour);
        EXPECT_EQ(MinMovesText(MinMoves), withLocaleSeparator(row.textFour)) << "four rods";
        EXPECT_EQ(ColorStep, row.colorStep) << "four rods";
        EXPECT_EQ(WidthStep, row.widthStepFour) << "four rods";
    }
}

// For every game size: 2^n - 1 with three rods, and with four the least
// number of moves of the split strategy (move k disks aside with four rods,
// the rest with three, the k back), worked out here by its recursion.
TEST(MinimumMoves, AreTheOptimalSplitNumbersForEveryDiskCount)
{
    std::vector<double> four(kMaxDisks + 1, 0.0);
    four[1] = 1.0;
    for (int n = 2; n <= kMaxDisks; ++n) {
        four[n] = std::numeric_limits<double>::infinity();
        for (int k = 1; k < n; ++k)
            four[n] = std::min(four[n], 2.0 * four[k] + (std::ldexp(1.0, n - k) - 1.0));
    }
    for (int n = kMinDisks; n <= kMaxDisks; ++n) {
        EXPECT_EQ(MinimumMoves(false, n), std::ldexp(1.0, n) - 1.0) << n << " disks";
        EXPECT_EQ(MinimumMoves(true, n), four[n]) << n << " disks";
    }
}

TEST_F(NewGameTest, ThreeRodsFillRodAAndClearBAndCButLeaveRodD)
{
    scribbleOnRods();
    MoveCount = 17;
    NewGame(false, 5);
    EXPECT_TRUE(towerOnRodA(5));
    EXPECT_TRUE(rodEmpty(2));
    EXPECT_TRUE(rodEmpty(3));
    for (int k = 0; k < kSlots; ++k)
        ASSERT_EQ(Rods[4][k], 94) << "rod D slot " << k << " was touched";
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(MinMoves, 31.0);
    EXPECT_EQ(ColorStep, 36);
    EXPECT_EQ(WidthStep, 12);
}

TEST_F(NewGameTest, FourRodsClearEveryRod)
{
    scribbleOnRods();
    MoveCount = 3;
    NewGame(true, 7);
    EXPECT_TRUE(towerOnRodA(7));
    EXPECT_TRUE(rodEmpty(2));
    EXPECT_TRUE(rodEmpty(3));
    EXPECT_TRUE(rodEmpty(4));
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(MinMoves, 25.0);
}

// Four rods, then three, then four again: rod D keeps its disks while three
// rods are played and is cleared by the next four-rod game.
TEST_F(NewGameTest, RodDIsClearedOnlyByAFourRodGame)
{
    NewGame(true, 4);
    Rods[1][0] = 3; // disk 4 to rod D
    Rods[4][0] = 1;
    Rods[4][1] = 4;
    NewGame(false, 6);
    EXPECT_TRUE(towerOnRodA(6));
    EXPECT_EQ(Rods[4][0], 1);
    EXPECT_EQ(Rods[4][1], 4);
    NewGame(true, 6);
    EXPECT_TRUE(towerOnRodA(6));
    EXPECT_TRUE(rodEmpty(4));
}

// The largest game fills rod A's slots up to 36 and leaves slot 37 free.
TEST_F(NewGameTest, LargestGameFitsTheRod)
{
    scribbleOnRods();
    NewGame(false, kMaxDisks);
    EXPECT_TRUE(towerOnRodA(kMaxDisks));
    NewGame(true, kMaxDisks);
    EXPECT_TRUE(towerOnRodA(kMaxDisks));
}

// A new game keeps the player's pick, the running flag and the drawing
// quantities that are not derived from the disk count.
TEST_F(NewGameTest, KeepsPickAndDrawingState)
{
    SourceRod = 2;
    TargetRod = 3;
    SourceSelected = true;
    Idle = true;
    DiskHeight = 14;
    NewGame(false, 8);
    EXPECT_EQ(SourceRod, 2);
    EXPECT_EQ(TargetRod, 3);
    EXPECT_TRUE(SourceSelected);
    EXPECT_TRUE(Idle);
    EXPECT_EQ(DiskHeight, 14);
    EXPECT_EQ(BaseOffset, 120);
}

} // namespace
} // namespace hanoi
