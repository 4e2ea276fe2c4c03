// Runs the real-window tests. They need an X display (run under
// `xvfb-run -a -s "-screen 0 1280x1024x24"`), xdotool and ImageMagick.
// Usage: realwindow_tests [--program <path of tower-of-hanoi>] [gtest flags]
#include "Desktop.h"
#include "GameWindow.h"
#include "ProgramUnderTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    realwindow::TakeProgramArgument(argc, argv);
    if (!realwindow::HoldDisplayConnection()) {
        std::fprintf(stderr, "cannot connect to the X display; run under xvfb-run -a -s \"-screen 0 1280x1024x24\"\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // ctest names each suite by a filter: one that matches nothing is a
    // fault of the build, not a pass.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter\n");
        return 1;
    }
    return result;
}
