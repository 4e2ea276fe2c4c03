// A fixture for the board drawing tests: the game globals reset around each
// test, the board image size of the window, and small helpers to render and
// to move disks by hand.
#pragma once

#include "GameFixture.h"
#include "Pixels.h"

#include "drawing/BoardRenderer.h"
#include "drawing/Geometry.h"
#include "puzzle/State.h"

#include <gtest/gtest.h>

#include <memory>

namespace hanoi::test {

// A colour the board never uses: an image filled with it shows which pixels
// a drawing touched.
inline constexpr platform::Color kMarker = platform::Rgb(255, 0, 255);

class BoardTest : public ::testing::Test {
protected:
    static constexpr int W = 815;
    static constexpr int H = 684;
    static constexpr platform::Color kWhite = platform::clWhite;
    static constexpr platform::Color kBlack = platform::clBlack;

    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }

    // The board for the current state, rendered into a new (white) image.
    static std::unique_ptr<platform::Bitmap> render(bool fourRods)
    {
        auto image = std::make_unique<platform::Bitmap>(W, H);
        RenderBoard(image->canvas(), fourRods, W, H);
        return image;
    }

    // Moves the top disk of one rod onto another, without any checks.
    static void moveTop(int from, int to)
    {
        const int disk = TopDisk(from);
        Rods[from][Rods[from][0]--] = 0;
        Rods[to][++Rods[to][0]] = disk;
    }

    static BoardGeometry geometry(bool fourRods) { return GeometryFor(fourRods, W, H); }
};

} // namespace hanoi::test
