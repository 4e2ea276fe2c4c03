// The reset of the game (NewGame): the tower on rod A, the other rods
// cleared, the counters zeroed, and the minimum number of moves with its
// label for every game size.
#include "GameFixture.h"

#include "display/Counters.h"
#include "platform/NumberFormat.h"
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

// The minimum-moves label of every game size, with three rods and four.
struct LabelRow {
    int n;
    const char *threeRods;
    const char *fourRods;
};

TEST_F(NewGameTest, MinimumMovesLabelForEveryGameSize)
{
    const std::vector<LabelRow> table = {
        {3, "7", "5"},
        {4, "15", "9"},
        {5, "31", "13"},
        {6, "63", "17"},
        {7, "127", "25"},
        {8, "255", "33"},
        {10, "1023", "49"},
        {11, "2047", "65"},
        {16, "65535", "161"},
        {22, "4194303", "385"},
        {29, "536870911", "897"},
        {30, "1.1 Md.", "1025"},
        {31, "2.1 Md.", "1153"},
        {32, "4.3 Md.", "1281"},
        {33, "8.6 Md.", "1409"},
        {34, "17 Md.", "1537"},
        {35, "34 Md.", "1665"},
        {36, "69 Md.", "1793"},
    };
    for (const LabelRow &row : table) {
        SCOPED_TRACE(::testing::Message() << row.n << " disks");
        for (const bool fourRods : {false, true}) {
            NewGame(fourRods, row.n);
            EXPECT_EQ(DiskCount, row.n);
            EXPECT_EQ(MinMoves, MinimumMoves(fourRods, row.n));
            EXPECT_EQ(MinMovesText(MinMoves), withLocaleSeparator(fourRods ? row.fourRods : row.threeRods))
                << (fourRods ? "four rods" : "three rods");
        }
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

// A game after a finished one: the tower on rod A, the other rods in play
// cleared, the counters zeroed. Three rods leave rod D as it was.
struct ClearCase {
    bool fourRods;
    int disks;
    double minMoves; // expected
};

TEST_F(NewGameTest, FillsRodAAndClearsTheOtherRodsInPlay)
{
    for (const ClearCase &c : {ClearCase{false, 5, 31.0}, ClearCase{true, 7, 25.0}}) {
        SCOPED_TRACE(c.fourRods ? "four rods" : "three rods");
        scribbleOnRods();
        MoveCount = 17;
        NewGame(c.fourRods, c.disks);
        EXPECT_TRUE(towerOnRodA(c.disks));
        EXPECT_TRUE(rodEmpty(2));
        EXPECT_TRUE(rodEmpty(3));
        if (c.fourRods)
            EXPECT_TRUE(rodEmpty(4));
        else
            for (int k = 0; k < kSlots; ++k)
                ASSERT_EQ(Rods[4][k], 94) << "rod D slot " << k << " was touched";
        EXPECT_EQ(MoveCount, 0);
        EXPECT_EQ(MinMoves, c.minMoves);
    }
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
    Idle = false;
    DiskHeight = 14;
    NewGame(false, 8);
    EXPECT_EQ(SourceRod, 2);
    EXPECT_EQ(TargetRod, 3);
    EXPECT_TRUE(SourceSelected);
    EXPECT_FALSE(Idle);
    EXPECT_EQ(DiskHeight, 14);
}

} // namespace
} // namespace hanoi
