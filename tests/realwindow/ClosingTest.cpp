// Closing the window the way a window manager asks it to, with and without
// a solve running: the program ends with exit code 0. Asked by a signal
// (SIGTERM, SIGINT) the window closes the same way, and the program then
// ends by that signal.
#include "RealWindowTest.h"
#include "../support/NamedCases.h"

#include <csignal>
#include <cstring>

namespace realwindow {
namespace {

struct CloseCase : hanoi::test::NamedCase {
    bool solve;    // start a solve and close while it runs
    int disks;
    int delay;     // delay factor
    bool animated;
    int signal = 0; // the request: this signal, else the window manager's
};

class Closing : public RealWindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, ProgramEndsAsAsked)
{
    const CloseCase &c = GetParam();
    if (c.solve) {
        // Solves that would run far longer than any deadline here: only the
        // close request can end them in time.
        ASSERT_TRUE(game.typeInto(controls::kRect<"Edit1">, QString::number(c.disks)));
        ASSERT_TRUE(game.typeInto(controls::kRect<"Edit2">, QString::number(c.delay)));
        if (c.animated) {
            ASSERT_NO_FATAL_FAILURE(tick(controls::kRect<"CB1">));
        }
        ASSERT_TRUE(game.click(controls::kRect<"Button2">.center()));

        // Running: the new tower stands on rod A and its top disk has left.
        const GameModel start = GameModel::Start(c.disks);
        ASSERT_TRUE(game.waitForPicture([&](const QImage &picture) {
            if (!ShowsDiskAt(picture, start, 1, 1, 1))
                return testing::AssertionFailure() << "no tower of " << c.disks << " disks on rod A";
            if (ShowsDiskAt(picture, start, 1, c.disks, c.disks))
                return testing::AssertionFailure() << "the first move has not begun";
            return testing::AssertionSuccess();
        })) << "the solve has begun";
    }

    if (c.signal != 0) {
        const qint64 pid = game.processId();
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), c.signal), 0) << std::strerror(errno);
                const ProcessEnd end = game.waitForEnd(kDeadlineMs);
        ASSERT_TRUE(end.ended) << "the program still runs after the signal; its output:\n"
                               << game.programOutput().toStdString();
        EXPECT_TRUE(end.bySignal && end.status == c.signal)
            << "the program " << end.describe() << "; its output:\n"
            << game.programOutput().toStdString();
        return;
    }
    ASSERT_TRUE(game.requestClose());
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    ASSERT_TRUE(game.waitForExit(kDeadlineMs, &exitCode, &status))
        << "the program is still running after the close request; its output:\n"
        << game.programOutput().toStdString();
    EXPECT_EQ(status, QProcess::NormalExit) << game.programOutput().toStdString();
    EXPECT_EQ(exitCode, 0) << game.programOutput().toStdString();
}

INSTANTIATE_TEST_SUITE_P(, Closing,
                         testing::Values(CloseCase{"WithNoSolveRunning", false, 5, 2, false},
                                         CloseCase{"DuringAnAnimatedSolveOf20Disks", true, 20, 2, true},
                                         CloseCase{"DuringASolveWithPausesOf400ms", true, 10, 20, false},
                                         CloseCase{"BySigtermWithNoSolveRunning", false, 5, 2, false, SIGTERM},
                                         CloseCase{"BySigintDuringAnAnimatedSolveOf20Disks", true, 20, 2, true, SIGINT},
                                         CloseCase{"BySigtermDuringASolveWithPausesOf400ms", true, 10, 20, false,
                                                   SIGTERM}),
                         hanoi::test::CaseName);

} // namespace
} // namespace realwindow
