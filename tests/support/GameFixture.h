// Shared helpers for tests: a fresh main window with the game as it is
// right after start-up, and its controls found by their names.
#pragma once

#include "WindowControls.h"
#include "platform/Canvas.h"
#include "window/Tfhano.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hanoi::test {

// Puts the game's globals and images back to how they are before the
// program runs.
void ResetGlobals();

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the window, if there is one, and makes a fresh one with the
    // game as at start-up.
    void newWindow();

    // Clicks the board at x (paint box pixels) with the given button.
    void clickBoard(int x, Qt::MouseButton button = Qt::LeftButton, int y = 300);
    // The colour of a pixel of the paint box's surface (what the screen shows).
    platform::Color screenPixel(int x, int y) const;
    // All lines of the move list.
    std::vector<QString> listLines() const;

    std::unique_ptr<Tfhano> w;
    WindowControls ui; // the controls of w
};

} // namespace hanoi::test
