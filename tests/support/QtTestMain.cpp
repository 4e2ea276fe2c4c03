#include "PaceClocks.h"
#include "startup/Startup.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The tests run on Qt's offscreen platform unless they are given
    // another: no display, and the same screen on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    startup::PrepareApplication();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Flights show every frame without waiting for the pace; the tests of
    // the pace and of the waiting set their own clocks.
    hanoi::test::InstantClock clock;
    const hanoi::test::ScopedPaceClock paced(clock);
    return RUN_ALL_TESTS();
}
