// An assistive tool's action waits for the end of the move, as a click
// does: during a solve's move (a flight, or the pause of a delay factor of
// 20) a tool toggles "4 rods" over AT-SPI (atspi-act-in-move.py, on the
// accessibility bus of the suite's own D-Bus session). While the move goes
// on, a screen reader still reads the window, and reads it unchanged; the
// tool's call is answered once the move is over and the toggle has taken
// effect as a click would: the solve stopped, "4 rods" checked, a fresh
// game.
#include "AccessibilityBus.h"
#include "RealWindowTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace realwindow {
namespace {

struct MoveCase {
    const char *name;
    bool animated;
    const char *delayFactor;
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

    AccessibilityBusTraffic busTraffic;
};

TEST_P(AssistiveAction, AToggleTakesEffectAtTheEndOfTheMove)
{
    const MoveCase &c = GetParam();
    if (c.animated) {
        ASSERT_NO_FATAL_FAILURE(tick(controls::kRect<"CB1">));
    }
    ASSERT_TRUE(game.typeInto(controls::kRect<"Edit2">, QString::fromLatin1(c.delayFactor)));

    const QString python = QStringLiteral(HANOI_SYSTEM_PYTHON);
    const QStringList arguments{QStringLiteral(HANOI_ATSPI_ACT_SCRIPT), QString::number(game.processId()),
                                QStringLiteral("radio button"), QStringLiteral("4 rods"), QStringLiteral("Toggle")};
    // The program joins the accessibility bus shortly after it starts.
    ToolResult result;
    ASSERT_TRUE(game.waitUntil([&] {
        result = RunTool(python, arguments);
        return result.ok() ? testing::AssertionSuccess()
                           : testing::AssertionFailure() << result.describe(python, arguments).toStdString();
    }));
    const QJsonObject out = QJsonDocument::fromJson(result.out).object();
    const QJsonArray readings = out.value(QStringLiteral("readings")).toArray();
    ASSERT_FALSE(readings.isEmpty()) << result.out.toStdString();
    EXPECT_TRUE(out.value(QStringLiteral("actor")).toString().startsWith(QStringLiteral("ready\ndone")))
        << "the tool's toggle failed: " << out.value(QStringLiteral("actor")).toString().toStdString();

    // The toggle went out while the solve ran.
    ASSERT_EQ(readings.first().toObject().value(QStringLiteral("button")).toString(), QStringLiteral("Stop"));
    // While the tool's call waits, the move goes on and the screen reader
    // reads the window unchanged; once the tool has its answer, the toggle
    // has taken effect and the solve has stopped: no more of the move is
    // shown with "4 rods" checked.
    int readWhileWaiting = 0;
    int runningAfterTheAnswer = 0;
    // The first reading was taken before the toggle went out.
    for (qsizetype i = 1; i < readings.size(); ++i) {
        const QJsonObject reading = readings.at(i).toObject();
        const bool running = reading.value(QStringLiteral("button")).toString() == QStringLiteral("Stop");
        const bool checked = reading.value(QStringLiteral("checked")).toBool();
        if (reading.value(QStringLiteral("acting")).toBool()) {
            if (running && !checked)
                ++readWhileWaiting;
        } else if (running) {
            ++runningAfterTheAnswer;
        }
    }
    EXPECT_GT(readWhileWaiting, 0) << "the screen reader read nothing of the move while the toggle waited";
    EXPECT_EQ(runningAfterTheAnswer, 0) << "the solve went on after the toggle had been answered: the toggle "
                                           "ran in the middle of the move";

    // Then as a click would have: the solve stopped, a fresh game on four rods.
    const QJsonObject last = readings.last().toObject();
    EXPECT_EQ(last.value(QStringLiteral("button")).toString(), QStringLiteral("Solution"));
    EXPECT_TRUE(last.value(QStringLiteral("checked")).toBool()) << "\"4 rods\" is not checked";
    EXPECT_EQ(last.value(QStringLiteral("moves")).toString(), QStringLiteral("Moves: 0"));
}

INSTANTIATE_TEST_SUITE_P(Moves, AssistiveAction,
                         testing::Values(MoveCase{"Flight", true, "2"}, MoveCase{"Pause", false, "20"}),
                         [](const auto &p) { return std::string(p.param.name); });

} // namespace
} // namespace realwindow
