// Timers run during a move's waits (a flight, a pause), but what a timer of
// a control would change waits for the end of the move, as a click does:
// an up-down arrow held down during a solve repeats its step, and the edit
// beside it shows the new number and the solve stops, only once the move
// in which the repeat came is over. Seen by a timer of the test's own that
// reads the edit in the middle of the moves.
#include "WindowEventsSupport.h"
#include "../support/NamedCases.h"

#include "platform/Messages.h"
#include "platform/UpDown.h"
#include "puzzle/State.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace hanoi::itest {
namespace {

struct HeldArrowCase : test::NamedCase {
    bool animated;
};

class TimersDuringMoves : public WindowEvents, public ::testing::WithParamInterface<HeldArrowCase> {
protected:
    // The steady clock: the arrow's repeat comes after its real delay.
    void SetUp() override
    {
        WindowEvents::SetUp();
        previous_ = platform::UsePaceClock(nullptr);
    }
    void TearDown() override
    {
        platform::UsePaceClock(previous_);
        WindowEvents::TearDown();
    }

private:
    platform::PaceClock *previous_ = nullptr;
};

TEST_P(TimersDuringMoves, AHeldArrowStepsOnlyBetweenMoves)
{
    const HeldArrowCase &c = GetParam();
    showWindow();
    SetUpSolve(ui, false, 5, 20, false);
    SetChecked(ui.get<"CB1">(), c.animated);
    QToolButton *up = ui.get<"UpDown1">()->upButton();
    const QLineEdit *edit = ui.get<"Edit1">();
    ASSERT_GT(up->autoRepeatDelay(), 0);

    // What the edit shows in the middle of a move, read every 5 ms.
    std::vector<QString> shownInMoves;
    QTimer reader;
    reader.setTimerType(Qt::PreciseTimer);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (platform::Waiting())
            shownInMoves.push_back(edit->text());
    });
    reader.start(5);
    // The arrow is pressed, and held, after the first move; its first
    // repeat comes in the middle of a later one.
    int movesAtPress = -1;
    WhileProcessing presser([&] {
        if (MoveCount < 1)
            return false;
        movesAtPress = MoveCount;
        QTest::mousePress(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
        return true;
    });
    // The step's click: the stop request (and, once the solve has stopped,
    // a new game at each further step, as a held arrow gives).
    int movesAtStep = -1;
    QObject::connect(ui.get<"UpDown1">(), &platform::UpDown::clicked, [&] {
        if (movesAtStep < 0)
            movesAtStep = MoveCount;
    });
    Click(ui.get<"Button2">()); // the solve runs until the arrow's step stops it
    QTest::mouseRelease(up, Qt::LeftButton, Qt::NoModifier, up->rect().center());
    reader.stop();

    ASSERT_TRUE(presser.done());
    EXPECT_GT(movesAtStep, movesAtPress) << "the held arrow's first step came before its repeat delay";
    EXPECT_EQ(ui.get<"Button2">()->text(), SolveButtonCaption(false));
    EXPECT_NE(edit->text(), QStringLiteral("5")) << "the held arrow made no step";
    ASSERT_FALSE(shownInMoves.empty()) << "the test's timer did not run during the moves";
    for (const QString &shown : shownInMoves)
        ASSERT_EQ(shown, QStringLiteral("5")) << "the arrow's step changed the edit in the middle of a move";
}

INSTANTIATE_TEST_SUITE_P(Moves, TimersDuringMoves,
                         ::testing::Values(HeldArrowCase{"Pause", false}, HeldArrowCase{"Flight", true}),
                         test::CaseName);

} // namespace
} // namespace hanoi::itest
