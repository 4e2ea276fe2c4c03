// An assistive tool's action waits for the end of the move, as a click
// does: during a solve's move (a flight, or the pause of a delay factor of
// 20) a tool toggles "4 rods", or sets the "Disks" up-down's value, over
// AT-SPI (atspi-act-in-move.py, on the accessibility bus of the suite's own
// D-Bus session). The tool is answered at once; while the move goes on, a
// screen reader still reads the window, and reads it unchanged; once the
// move is over the action takes effect as a click would: the solve
// stopped, and, for "4 rods", a fresh game on four rods. With no solve
// running, the up-downs tell their range, position and step over the
// Value interface, and a value set is a step: the board shows the new
// game at once.
#include "AccessibilityBus.h"
#include "../support/NamedCases.h"
#include "RealWindowTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace realwindow {
namespace {

struct MoveCase : hanoi::test::NamedCase {
    bool animated;
    const char *delayFactor;
    // The control the tool acts on, and what it does.
    const char *role;
    const char *control;
    const char *action;
    bool toggles; // the action checks "4 rods"; otherwise it sets "Disks" to 7
};

class AssistiveAction : public RealWindowTest, public testing::WithParamInterface<MoveCase> {
protected:
    void SetUp() override
    {
        // The tool's tries wait for what the program tells on the bus.
        ASSERT_TRUE(busTraffic.start());
        game.watchFolder(busTraffic.folder());
        // As on a desktop where a screen reader runs.
        game.setEnvironment(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        RealWindowTest::SetUp();
    }

    // Runs the tool with `arguments` after the script's own until it
    // succeeds: the program joins the accessibility bus shortly after it
    // starts. Its output, read as JSON.
    testing::AssertionResult runTool(const QStringList &arguments, QJsonObject *out)
    {
        const QString python = QStringLiteral(HANOI_SYSTEM_PYTHON);
        const QStringList command = QStringList{QStringLiteral(HANOI_ATSPI_ACT_SCRIPT)} + arguments;
        ToolResult result;
        const testing::AssertionResult ran = game.waitUntil([&] {
            result = RunTool(python, command);
            return result.ok() ? testing::AssertionSuccess()
                               : testing::AssertionFailure() << result.describe(python, command).toStdString();
        });
        if (!ran)
            return ran;
        *out = QJsonDocument::fromJson(result.out).object();
        return testing::AssertionSuccess() << result.out.toStdString();
    }

    AccessibilityBusTraffic busTraffic;
};

TEST_P(AssistiveAction, TakesEffectAtTheEndOfTheMove)
{
    const MoveCase &c = GetParam();
    if (c.animated) {
        ASSERT_NO_FATAL_FAILURE(tick(controls::kRect<"CB1">));
    }
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit2">, QString::fromLatin1(c.delayFactor)));

    QJsonObject out;
    const QString solution = hanoi::SolveButtonCaption(false);
    const QString stop = hanoi::SolveButtonCaption(true);
    const QString movesCaption = QString::fromLatin1(hanoi::kRow<"L5">.caption);
    ASSERT_TRUE(runTool({QString::number(game.processId()), QString::fromUtf8(c.role), QString::fromUtf8(c.control),
                         QString::fromUtf8(c.action), solution, stop, movesCaption},
                        &out));
    const QJsonArray readings = out.value(QStringLiteral("readings")).toArray();
    ASSERT_FALSE(readings.isEmpty());
    EXPECT_TRUE(out.value(QStringLiteral("actor")).toString().startsWith(QStringLiteral("ready\ndone")))
        << "the tool's action failed: " << out.value(QStringLiteral("actor")).toString().toStdString();

    // Whether a reading shows the action's effect.
    const auto done = [&](const QJsonObject &reading) {
        return c.toggles ? reading.value(QStringLiteral("checked")).toBool()
                         : reading.value(QStringLiteral("value")).toDouble() == 7;
    };
    // The action went out while the solve ran.
    ASSERT_EQ(readings.first().toObject().value(QStringLiteral("button")).toString(), stop);
    ASSERT_FALSE(done(readings.first().toObject()));
    // The first reading was taken before the action went out, each later one
    // after.
    int readWhileWaiting = 0;   // the move going on, the action not yet done
    int runningOnceDone = 0;    // the action done, the solve still running
    qsizetype answeredAt = -1;  // the first reading after the tool's answer
    qsizetype doneAt = -1;      // the first reading that shows the action done
    for (qsizetype i = 1; i < readings.size(); ++i) {
        const QJsonObject reading = readings.at(i).toObject();
        const bool running = reading.value(QStringLiteral("button")).toString() == stop;
        if (!reading.value(QStringLiteral("acting")).toBool() && answeredAt < 0)
            answeredAt = i;
        if (done(reading) && doneAt < 0)
            doneAt = i;
        if (running)
            ++(done(reading) ? runningOnceDone : readWhileWaiting);
    }
    EXPECT_GT(readWhileWaiting, 0) << "the screen reader read nothing of the move while the action waited";
    // Once the move is over, the stopped solve unwinds at once: a reading
    // may just catch that, not the rest of a move.
    EXPECT_LE(runningOnceDone, 1) << "the solve went on after the action had taken effect: the action ran in the "
                                     "middle of the move";
    ASSERT_GT(doneAt, 0) << "the action never took effect";
    EXPECT_GT(answeredAt, 0) << "the tool had no answer";
    EXPECT_LE(answeredAt, doneAt) << "the tool's answer waited for the end of the move";

    // Then as a click would have: the solve stopped; "4 rods" starts a
    // fresh game on four rods, a step of "Disks" only stops the solve.
    const QJsonObject last = readings.last().toObject();
    EXPECT_EQ(last.value(QStringLiteral("button")).toString(), solution);
    EXPECT_TRUE(done(last));
    if (c.toggles)
        EXPECT_EQ(last.value(QStringLiteral("moves")).toString(), movesCaption + QStringLiteral(": 0"));
    else
        EXPECT_EQ(last.value(QStringLiteral("moves")), readings.at(doneAt).toObject().value(QStringLiteral("moves")))
            << "a move was made after the step";
}

TEST_F(AssistiveAction, AnUpDownTellsItsRangeAndAValueSetIsAStep)
{
    const QString pid = QString::number(game.processId());
    const struct {
        const char *name;
        double minimum, maximum, value;
    } upDowns[] = {{hanoi::kRow<"L1">.caption, 3, 36, 5}, {hanoi::kRow<"L10">.caption, -1, 20, 2}};
    for (const auto &upDown : upDowns) {
        QJsonObject read;
        ASSERT_TRUE(runTool({QStringLiteral("--value"), pid, QStringLiteral("spin button"),
                             QString::fromUtf8(upDown.name)},
                            &read));
        EXPECT_EQ(read.value(QStringLiteral("minimum")).toDouble(), upDown.minimum) << upDown.name;
        EXPECT_EQ(read.value(QStringLiteral("maximum")).toDouble(), upDown.maximum) << upDown.name;
        EXPECT_EQ(read.value(QStringLiteral("step")).toDouble(), 1) << upDown.name;
        EXPECT_EQ(read.value(QStringLiteral("value")).toDouble(), upDown.value) << upDown.name;
    }

    // Seven disks: the step to 7 sets up a new game of seven at once.
    QJsonObject set;
    const QString disks = QString::fromLatin1(hanoi::kRow<"L1">.caption);
    ASSERT_TRUE(
        runTool({QStringLiteral("--value"), pid, QStringLiteral("spin button"), disks, QStringLiteral("7")}, &set));
    EXPECT_EQ(set.value(QStringLiteral("value")).toDouble(), 7);
    EXPECT_TRUE(game.waitForPicture([](const QImage &picture) { return ShowsBoard(picture, GameModel::Start(7)); }))
        << "the value set was no step: the board does not show seven disks";
    // Past the range it is the last position in it, as the arrows stop there.
    ASSERT_TRUE(
        runTool({QStringLiteral("--value"), pid, QStringLiteral("spin button"), disks, QStringLiteral("40")}, &set));
    EXPECT_EQ(set.value(QStringLiteral("value")).toDouble(), 36);
    EXPECT_TRUE(game.waitForPicture([](const QImage &picture) { return ShowsBoard(picture, GameModel::Start(36)); }));
}

INSTANTIATE_TEST_SUITE_P(Moves, AssistiveAction,
                         testing::Values(MoveCase{"FlightToggle", true, "2", "radio button",
                                                  hanoi::kRow<"R2">.accessibleName, "Toggle", true},
                                         MoveCase{"PauseToggle", false, "20", "radio button",
                                                  hanoi::kRow<"R2">.accessibleName, "Toggle", true},
                                         MoveCase{"FlightValue", true, "2", "spin button", hanoi::kRow<"L1">.caption,
                                                  "value=7", false},
                                         MoveCase{"PauseValue", false, "20", "spin button", hanoi::kRow<"L1">.caption,
                                                  "value=7", false}),
                         hanoi::test::CaseName);

} // namespace
} // namespace realwindow
