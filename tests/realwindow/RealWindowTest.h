// A fresh game program for every test, shown with its first game.
#pragma once

#include "BoardPicture.h"
#include "GameWindow.h"

#include <gtest/gtest.h>

namespace realwindow {

class RealWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.waitForPicture([](const QImage &picture) { return ShowsBoard(picture, GameModel::Start(5)); },
                                        &firstPicture))
            << "the first game: five disks on rod A";
    }

    // The square of a check box, which shows a dark tick when checked.
    static QRect checkSquare(const QRect &checkBox) { return QRect(checkBox.left(), checkBox.top(), 16, checkBox.height()); }

    // Checks an unchecked check box with a click and waits for its tick.
    void tick(const QRect &checkBox)
    {
        ASSERT_TRUE(game.click(QPoint(checkBox.left() + 8, checkBox.center().y())));
        ASSERT_TRUE(game.waitForPicture([&](const QImage &picture) {
            return HasDarkPixel(picture, checkSquare(checkBox)) ? testing::AssertionSuccess()
                                                                 : testing::AssertionFailure() << "no tick shown";
        }));
    }

    GameWindow game;
    QImage firstPicture;
};

} // namespace realwindow
