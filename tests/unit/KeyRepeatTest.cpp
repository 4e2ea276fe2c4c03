// Telling a key's new press from the repeats of a held key: by Qt's mark,
// or by a press that comes with the time of the same key's release; and the
// application-wide watcher that applies the rule to the events it delivers.
#include "platform/KeyRepeat.h"
#include "../support/NamedCases.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::unique_ptr<QKeyEvent> Event(QEvent::Type type, Qt::Key key, quint64 timestamp, bool marked = false)
{
    auto event = std::make_unique<QKeyEvent>(type, key, Qt::NoModifier, QString(), marked);
    event->setTimestamp(timestamp);
    return event;
}

struct RepeatCase : hanoi::test::NamedCase {
    std::optional<std::pair<Qt::Key, quint64>> release; // the last release before the press, if any
    Qt::Key key;                                         // the press
    quint64 pressedAt;
    bool marked;
    bool repeats;
};

constexpr quint64 T = 5'000'000;
constexpr quint64 kGap = platform::kRepeatGapMs;

const RepeatCase kCases[] = {
    {"NothingReleasedBefore", std::nullopt, Qt::Key_A, T, false, false},
    {"SameKeyAtTheTimeOfItsRelease", {{Qt::Key_A, T}}, Qt::Key_A, T, false, true},
    {"SameKeyAtTheEndOfTheGap", {{Qt::Key_A, T}}, Qt::Key_A, T + kGap, false, true},
    {"SameKeyJustAfterTheGap", {{Qt::Key_A, T}}, Qt::Key_A, T + kGap + 1, false, false},
    {"SameKeyPressedAgainByAFinger", {{Qt::Key_A, T}}, Qt::Key_A, T + 60, false, false},
    {"OtherKeyAtTheTimeOfARelease", {{Qt::Key_A, T}}, Qt::Key_C, T, false, false},
    {"MarkedByQt", std::nullopt, Qt::Key_A, T, true, true},
    {"NoTimeOnEither", {{Qt::Key_A, 0}}, Qt::Key_A, 0, false, false},
    {"NoTimeOnThePress", {{Qt::Key_A, T}}, Qt::Key_A, 0, false, false},
    {"ClockWrappedBetween", {{Qt::Key_A, 0xFFFFFFFFu}}, Qt::Key_A, 2, false, false},
};

class KeyRepeatRuleTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(KeyRepeatRuleTest, ToldByTheMarkOrTheTimeOfTheKeysRelease)
{
    const RepeatCase &c = GetParam();
    platform::KeyRepeatRule rule;
    if (c.release)
        rule.noteRelease(*Event(QEvent::KeyRelease, c.release->first, c.release->second));
    // The shortcut override that comes first is judged as its press.
    for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress})
        EXPECT_EQ(rule.repeats(*Event(type, c.key, c.pressedAt, c.marked)), c.repeats) << "event type " << type;
}

INSTANTIATE_TEST_SUITE_P(Presses, KeyRepeatRuleTest, ::testing::ValuesIn(kCases),
                         hanoi::test::CaseName);

// A held key, then the same key pressed again: only the latest release counts.
TEST(KeyRepeatRule, ALaterReleaseReplacesTheEarlierOne)
{
    platform::KeyRepeatRule rule;
    rule.noteRelease(*Event(QEvent::KeyRelease, Qt::Key_Down, T));
    EXPECT_TRUE(rule.repeats(*Event(QEvent::KeyPress, Qt::Key_Down, T)));
    rule.noteRelease(*Event(QEvent::KeyRelease, Qt::Key_Down, T + 300));
    EXPECT_FALSE(rule.repeats(*Event(QEvent::KeyPress, Qt::Key_Down, T + 400)));
    EXPECT_TRUE(rule.repeats(*Event(QEvent::KeyPress, Qt::Key_Down, T + 300)));
}

// The application's events, sent to a widget as the window system does:
// the watcher sees them before the widget, whatever the widget does.
TEST(KeyRepeatWatcher, JudgesTheKeyEventsTheApplicationDelivers)
{
    platform::WatchKeyRepeats();
    platform::WatchKeyRepeats(); // once is enough; twice changes nothing
    QWidget widget;
    const auto deliver = [&widget](QEvent::Type type, quint64 at) {
        std::unique_ptr<QKeyEvent> event = Event(type, Qt::Key_B, at);
        QApplication::sendEvent(&widget, event.get());
        return event;
    };

    const quint64 t = 9'000'000;
    const auto first = deliver(QEvent::ShortcutOverride, t);
    EXPECT_FALSE(platform::IsKeyRepeat(*first));
    EXPECT_FALSE(platform::HandledKeyPressRepeats());

    // A repeat whose release and press came apart.
    deliver(QEvent::KeyRelease, t + 660);
    EXPECT_FALSE(platform::HandledKeyPressRepeats()) << "a release is no press";
    const auto repeat = deliver(QEvent::ShortcutOverride, t + 660);
    EXPECT_TRUE(platform::IsKeyRepeat(*repeat));
    EXPECT_TRUE(platform::HandledKeyPressRepeats());

    // Let go, and pressed again by a finger.
    deliver(QEvent::KeyRelease, t + 700);
    EXPECT_FALSE(platform::HandledKeyPressRepeats()) << "the repeat's answer outlived the key's release";
    const auto again = deliver(QEvent::KeyPress, t + 780);
    EXPECT_FALSE(platform::IsKeyRepeat(*again));
    EXPECT_FALSE(platform::HandledKeyPressRepeats());
}

} // namespace
