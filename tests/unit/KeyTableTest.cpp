// The table of the board's keys: no key both closes the window and acts on
// a rod, nor names two rods. What each key does is driven through the window
// in tests/integration/BoardKeysTest.cpp.
#include "puzzle/State.h"
#include "window/BoardKeys.h"

#include <gtest/gtest.h>

namespace hanoi {
namespace {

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
