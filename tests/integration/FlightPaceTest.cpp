// The pace of an animated move, told by the program's clock: the disk
// moves one logical pixel a millisecond along its path, the screen gets one
// frame per refresh (the offscreen screen's 60 Hz), each the position due
// by then (never one that is late), and the last frame shows the disk at
// rest in its place.
#include "../support/PaceClocks.h"
#include "../support/NamedCases.h"
#include "WindowEventsSupport.h"

#include "platform/PaintBox.h"
#include "puzzle/State.h"

#include <QCheckBox>
#include <QPushButton>

namespace hanoi::itest {
namespace {

// The first move of five disks flies from A to C: up from level 5 to two
// levels over the tallest tower (heights 90 to 128), across from x 203 to
// 609, down to level 1 (height 18): 39 + 407 + 111 frames, 556 steps.
constexpr std::int64_t kFirstMovePathMs = 556;
// One refresh of a 60 Hz screen.
constexpr std::int64_t kRefreshUs = 1'000'000 / 60;

struct PaceCase : test::NamedCase {
    std::int64_t frameCostUs; // what showing a frame takes on this machine
    int fewestFrames;
    int mostFrames;
};

class FlightPace : public WindowEvents, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(FlightPace, TheDiskTakesOneMillisecondAPixelWhateverAFrameCosts)
{
    const PaceCase &c = GetParam();
    showWindow();
    SetChecked(ui.get<"CB1">(), true);
    SetUpGame(ui, false, 5);

    test::FakeClock clock(c.frameCostUs);
    const test::ScopedPaceClock paced(clock);
    PaintCounter paints(ui.get<"PB1">());
    const std::int64_t before = clock.peek();
    std::int64_t afterFirstMove = 0;
    int framesOfFirstMove = 0;
    WhileProcessing stopper([&] {
        if (MoveCount != 1)
            return false;
        afterFirstMove = clock.peek();
        framesOfFirstMove = paints.count;
        EXPECT_EQ(DifferenceFromFreshRender(ui).first, "") << "the last frame shows the disk at rest";
        Click(ui.get<"Button2">()); // "Stop"
        return true;
    });
    Click(ui.get<"Button2">());
    ASSERT_TRUE(stopper.done());
    EXPECT_EQ(MoveCount, 1);

    const std::int64_t took = afterFirstMove - before;
    EXPECT_GE(took, kFirstMovePathMs * 1000) << "faster than a pixel a millisecond";
    EXPECT_LE(took, kFirstMovePathMs * 1000 + kRefreshUs + 4 * c.frameCostUs + 1000) << "the disk fell behind its pace";
    EXPECT_GE(framesOfFirstMove, c.fewestFrames);
    EXPECT_LE(framesOfFirstMove, c.mostFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, FlightPace,
    ::testing::Values(
        // Frames cost nothing: one a refresh, the first at once and the
        // last on the first refresh once the path is done.
        PaceCase{"FastFrames", 0, 556 / 17 + 1, 556 / 16 + 2},
        // Frames take 2.5 ms: still one a refresh.
        PaceCase{"SlowFrames", 2500, 556 / 17 + 1, 556 / 16 + 2},
        // Frames take 40 ms, as on a screen that holds each picture back:
        // one picture every third refresh or so, the last the disk at rest.
        PaceCase{"VerySlowFrames", 40'000, 556 / 50 - 1, 556 / 40 + 2}),
    test::CaseName);

} // namespace
} // namespace hanoi::itest
