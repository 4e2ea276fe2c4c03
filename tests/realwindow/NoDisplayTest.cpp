// The program started where it can open no display: one line on standard
// error that says so and how to start the game, exit status 1, no abort.
#include "ProgramUnderTest.h"
#include "../support/NamedCases.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace realwindow {
namespace {

struct NoDisplayCase : hanoi::test::NamedCase {
    // Variables set for the program; every other one of the display's is
    // removed.
    std::vector<std::pair<const char *, const char *>> set;
};

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, SaysHowToStartTheGameAndEndsWithStatusOne)
{
    const QTemporaryDir runtime; // an XDG_RUNTIME_DIR with no Wayland socket
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "WAYLAND_SOCKET"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const auto &[name, value] : GetParam().set)
        env.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(ProgramPath(), {});
    ASSERT_TRUE(game.waitForFinished(30000)) << "the program did not end";
    const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "ended by a signal; said:\n" << errors.toStdString();
    EXPECT_EQ(game.exitCode(), 1) << errors.toStdString();
    const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << errors.toStdString();
    for (const char *word : {"no display", "desktop session", "DISPLAY (X11)", "WAYLAND_DISPLAY (Wayland)"})
        EXPECT_TRUE(lines.front().contains(QString::fromLatin1(word))) << word << " not in: " << errors.toStdString();
    EXPECT_TRUE(game.readAllStandardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplay,
    testing::Values(NoDisplayCase{"NoDisplayVariable", {}},
                    NoDisplayCase{"DisplayWithNoServer", {{"DISPLAY", ":987"}}},
                    NoDisplayCase{"WaylandSocketMissing", {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "hanoi-no-such-socket"}}},
                    NoDisplayCase{"WaylandSessionSocketMissing",
                                  {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "hanoi-no-such-socket"}}}),
    hanoi::test::CaseName);

} // namespace
} // namespace realwindow
