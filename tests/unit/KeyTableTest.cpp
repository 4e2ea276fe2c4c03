// The table of the board's keys: each rod's keys name that rod alone, and
// no key both closes the window and acts on a rod.
#include "puzzle/State.h"
#include "window/BoardKeys.h"

#include <gtest/gtest.h>

namespace hanoi {
namespace {

TEST(KeyTable, EachRodHasItsLetterInBothCasesAndItsDigit)
{
    const char *const expected[] = {"", "A|Shift+A|1", "B|Shift+B|2", "C|Shift+C|3", "D|Shift+D|4"};
    for (int rod = 1; rod <= kMaxRods; ++rod) {
        QStringList keys;
        for (const QKeySequence &key : RodKeys(rod))
            keys << key.toString(QKeySequence::PortableText);
        EXPECT_EQ(keys.join(QLatin1Char('|')).toStdString(), expected[rod]);
    }
}

TEST(KeyTable, NoKeyServesTwoPurposes)
{
    QList<QKeySequence> seen = QuitKeys();
    EXPECT_TRUE(seen.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    seen.append(QKeySequence(Qt::Key_Escape));
    for (int rod = 1; rod <= kMaxRods; ++rod)
        for (const QKeySequence &key : RodKeys(rod)) {
            EXPECT_FALSE(seen.contains(key)) << key.toString().toStdString() << " twice";
            seen.append(key);
        }
}

} // namespace
} // namespace hanoi
