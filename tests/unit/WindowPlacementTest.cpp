// The window's fit and centring as geometry alone: the scale at which the
// window with room for a frame (and a panel) fits a screen, and where a
// window is centred on a screen's available area.
#include "startup/WindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

namespace {

using startup::CentredIn;
using startup::FitScreen;
using startup::ScaleThatFits;

// The game's window, in logical pixels.
const QSize kWindow(1008, 684);

// A test name from a case's description.
std::string NameOf(const char *description)
{
    std::string name;
    for (const char *c = description; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// A case of a table: a description, which names it, and what it checks.
template <typename Case>
concept DescribedCase = requires(const Case &c) { c.description; };

template <DescribedCase Case>
std::ostream &operator<<(std::ostream &os, const Case &c)
{
    return os << c.description;
}

// A parameterised test's name: its case's description.
const auto kNameOfCase = [](const auto &info) { return NameOf(info.param.description); };

// A Qt that draws a window at any scale (6.8), and one that draws none
// below 1 (6.4).
constexpr double kDrawsAnyScale = 0.0;
constexpr double kDrawsFromOne = 1.0;

struct FitCase {
    const char *description; // the desktop
    FitScreen screen;
    double scale; // expected
    double smallestDrawn = kDrawsAnyScale;
};

using FitScale = ::testing::TestWithParam<FitCase>;

TEST_P(FitScale, WindowComesAtTheScaleThatFitsWithRoomForFrameAndPanel)
{
    EXPECT_DOUBLE_EQ(ScaleThatFits(kWindow, GetParam().screen, GetParam().smallestDrawn), GetParam().scale);
}

// The room is kFrameAllowance (16 x 48) at the desktop's scale, and on
// Wayland kPanelAllowance (0 x 48) as well.
INSTANTIATE_TEST_SUITE_P(
    Screens, FitScale,
    ::testing::Values(
        FitCase{"room to spare at 96 DPI", {{1920, 1200}, 1.0, 1.0, true}, 1.0},
        FitCase{"exactly the window at 2 with its room", {{2016 + 32, 1368 + 96}, 2.0, 2.0, true}, 2.0},
        FitCase{"one pixel short of it", {{2016 + 32, 1368 + 96 - 1}, 2.0, 2.0, true}, 1367.0 / 684},
        FitCase{"288 DPI on 1920 x 1200", {{1920, 1200}, 3.0, 3.0, true}, (1200.0 - 144) / 684},
        FitCase{"QT_SCALE_FACTOR=2 at 96 DPI on 1920 x 1200: a frame at 1", {{1920, 1200}, 2.0, 1.0, true},
                (1200.0 - 48) / 684},
        FitCase{"a narrow screen at 2", {{1280, 1600}, 2.0, 2.0, true}, (1280.0 - 32) / 1008},
        FitCase{"Wayland output 960 x 540 at 2, its panel not left out", {{1920, 1080}, 2.0, 2.0, false},
                (1080.0 - 192) / 684},
        FitCase{"a part of a device pixel does not count", {{1920, 1200.75}, 3.0, 3.0, true}, (1200.0 - 144) / 684},
        // Screens smaller than the window at 1: the window comes smaller.
        FitCase{"a netbook's 1024 x 600", {{1024, 600}, 1.0, 1.0, true}, (600.0 - 48) / 684},
        FitCase{"GNOME's X11 at 150 % on 1920 x 1080: a 1280 x 720 X screen", {{1280, 720}, 1.0, 1.0, true},
                (720.0 - 48) / 684},
        FitCase{"Xft.dpi 144 on 1920 x 1080: 1280 x 720 of the desktop's pixels", {{1920, 1080}, 1.5, 1.5, true},
                (1080.0 - 72) / 684},
        FitCase{"1366 x 768: the window fits at 1", {{1366, 768}, 1.0, 1.0, true}, 1.0},
        FitCase{"1366 x 768 below a 32-pixel top bar: still at 1", {{1366, 736}, 1.0, 1.0, true}, 1.0},
        FitCase{"Wayland output 1024 x 600 at 1, its panel not left out", {{1024, 600}, 1.0, 1.0, false},
                (600.0 - 96) / 684},
        FitCase{"an 800 x 480 display", {{800, 480}, 1.0, 1.0, true}, (480.0 - 48) / 684},
        FitCase{"800 x 600: narrower than the window", {{800, 600}, 1.0, 1.0, true}, (800.0 - 16) / 1008},
        FitCase{"QT_SCALE_FACTOR=2 on 1024 x 600: below the desktop's scale too", {{1024, 600}, 2.0, 1.0, true},
                (600.0 - 48) / 684},
        FitCase{"400 x 300: never below half the window", {{400, 300}, 1.0, 1.0, true}, 0.5},
        FitCase{"800 x 600 at 2: never below half the desktop's scale", {{800, 600}, 2.0, 2.0, true}, 1.0},
        FitCase{"a program's scale below 1 is kept", {{640, 480}, 0.75, 1.0, true}, 0.75},
        // Where Qt draws no window below 1.
        FitCase{"1024 x 600 where Qt draws nothing below 1: at 1", {{1024, 600}, 1.0, 1.0, true}, 1.0, kDrawsFromOne},
        FitCase{"288 DPI on 1920 x 1200 where Qt draws nothing below 1", {{1920, 1200}, 3.0, 3.0, true},
                (1200.0 - 144) / 684, kDrawsFromOne},
        FitCase{"a program's scale below 1 where Qt draws nothing below it: at 1", {{1920, 1200}, 0.75, 1.0, true},
                1.0, kDrawsFromOne}),
    kNameOfCase);

// Qt rounds the scaled window to whole device pixels: at the scale chosen
// the window and its room fit, and one device pixel more in height would
// not, whatever the screen and the desktop's scale, down to half the
// desktop's scale or the smallest scale Qt draws; at that floor, the
// window does not fit.
TEST(FitOnEveryScreen, LargestScaleAtWhichTheRoundedWindowAndItsRoomFit)
{
    for (double smallestDrawn : {kDrawsAnyScale, kDrawsFromOne})
        for (double desktopScale : {1.0, 1.25, 1.5, 2.0, 3.0})
            for (int height = 300; height <= 2400; height += 37)
                for (int width : {700, 1300, 1800, 2600}) {
                    const FitScreen screen{{double(width), double(height)}, 4.0, desktopScale, true};
                    const double scale = ScaleThatFits(kWindow, screen, smallestDrawn);
                    const double smallest =
                        std::max(startup::kSmallestUsableScaleFactor * desktopScale, smallestDrawn);
                    const QSizeF room = QSizeF(startup::kFrameAllowance) * desktopScale;
                    auto fits = [&](double s) {
                        return std::lround(kWindow.width() * s) + room.width() <= width
                            && std::lround(kWindow.height() * s) + room.height() <= height;
                    };
                    SCOPED_TRACE(testing::Message() << width << "x" << height << " at " << desktopScale
                                                    << ", Qt drawing from " << smallestDrawn);
                    EXPECT_GE(scale, smallest);
                    if (scale > smallest) {
                        EXPECT_TRUE(fits(scale));
                        EXPECT_FALSE(fits(scale + 1.0 / kWindow.height()));
                    }
                    else {
                        EXPECT_FALSE(fits(smallest + 1.0 / kWindow.height()));
                    }
                }
}

struct CentreCase {
    const char *description;
    QRect area;
    QSize outer;
    QPoint topLeft; // expected
};

using CentreOnArea = ::testing::TestWithParam<CentreCase>;

TEST_P(CentreOnArea, WindowIsCentredOnTheAreaOrAtItsStart)
{
    EXPECT_EQ(CentredIn(GetParam().area, GetParam().outer), GetParam().topLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, CentreOnArea,
    ::testing::Values(
        CentreCase{"framed window on a screen", {0, 0, 1920, 1200}, {1010, 705}, {455, 247}},
        CentreCase{"on the right one of two monitors", {1920, 0, 1920, 1200}, {1008, 684}, {2376, 258}},
        CentreCase{"below a panel", {0, 32, 960, 508}, {660, 477}, {150, 47}},
        CentreCase{"an odd pixel left over goes right and below", {0, 0, 101, 101}, {10, 10}, {45, 45}},
        CentreCase{"wider than the area: at its left", {0, 0, 800, 600}, {1008, 500}, {0, 50}},
        CentreCase{"larger than the area: at its top-left corner", {100, 50, 800, 600}, {1008, 684}, {100, 50}}),
    kNameOfCase);

} // namespace
