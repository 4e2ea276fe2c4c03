// Shared helpers for tests: a fresh main window with the game reset to the
// state it has right after start-up, and pixel access.
#pragma once

#include "platform/Canvas.h"
#include "window/Tfhano.h"

#include <gtest/gtest.h>

#include <memory>

namespace hanoi::test {

// Puts every global of the game back to its value before the program ran.
void ResetGlobals();

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Clicks the board at x (paint box pixels) with the given button.
    void clickBoard(int x, Qt::MouseButton button = Qt::LeftButton, int y = 300);
    // The colour of a pixel of the paint box's surface (what the screen shows).
    platform::Color screenPixel(int x, int y) const;
    // All lines of the move list.
    std::vector<QString> listLines() const;

    std::unique_ptr<Tfhano> w;
};

} // namespace hanoi::test
