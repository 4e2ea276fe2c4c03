// What the board must look like, pixel by pixel, for a three-rod game at
// rest, and checks of a window picture against it. The game is the tests'
// model of the rules; where its parts lie comes from the game's own
// geometry (tests/support/BoardPlaces.h).
#pragma once

#include "../support/BoardPlaces.h"
#include "../support/GameModel.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <string>
#include <vector>

namespace realwindow {

// Layout of the window, in its own pixels.
inline constexpr int kWindowWidth = 1008;
inline constexpr int kWindowHeight = 684;
inline constexpr int kBoardLeft = 193; // the board's x offset in the window
using hanoi::test::kBoardHeight;
using hanoi::test::kBoardWidth;

// Rod r of three stands at r times this (board pixels).
inline constexpr int kColumnSpacing = hanoi::ColumnSpacing(false, kBoardWidth);

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kPanel(240, 240, 240);
const QColor kRodFill(hanoi::kRodColor);
const QColor kPlateFill(hanoi::kPlateColor);

// A game at rest, as the tests' model of the rules plays it: Start(disks),
// moved(from, to), pickedRod(rod), click(rod), rod(r), picked() ...
using hanoi::test::GameModel;
// The move list file a three-rod solve saves: SavedList(ThreeRodSolutionLines(disks)).
using hanoi::test::SavedList;
using hanoi::test::ThreeRodSolutionLines;
// Where the parts of a game's board lie, in board pixels.
using hanoi::test::BoardPlaces;

// Where the board lies in a picture of the window: the device pixel of its
// top-left corner, and the screen's scale.
struct BoardView {
    QPoint origin{kBoardLeft, 0};
    double scale = 1.0;

    // The device pixel at which logical board column x (row y) begins, by
    // the program's rounding rule: floor(v * scale + 1/2).
    int x(int v) const;
    int y(int v) const;
    // The device pixels of the board's logical pixel (x, y) in the picture.
    QRect block(int x, int y) const;
};

// The board in a picture of the window at `scale`: found where the side
// panel's grey meets the board's white. Null origin when it is not there.
BoardView FindBoard(const QImage &window, double scale, int top = 0);

// Screen picture of the window (window pixels) against the expectation.
// Every disk is checked along its outline, inside its fill and just outside
// its rectangle; empty levels, rods, plate and background at chosen spots.
// At a whole-number scale every device pixel of each spot's N x N block is
// checked.
testing::AssertionResult ShowsBoard(const QImage &window, const GameModel &board, const BoardView &view = {});

// Outside the letters, the board shows only its own colours (nothing
// blurred), and every outline of the board at rest — disks' sides, tops
// and bottoms, rods' sides, the plate's sides, top and bottom — is
// `outline` device pixels of black.
testing::AssertionResult ShowsOnlyBoardColours(const QImage &window, const GameModel &board, const BoardView &view);
testing::AssertionResult ShowsEvenOutlines(const QImage &window, const GameModel &board, const BoardView &view,
                                           int outline);

// The rows below the plate that hold the rod letters, in board pixels.
inline constexpr int kLetterRowsTop = 584;
inline constexpr int kLetterRowsBottom = 614;

// Whether the top disk of rod `rod` is the given disk at the given level,
// checked at its outline and fill (used to notice a move taking place).
bool ShowsDiskAt(const QImage &window, const GameModel &board, int rod, int level, int disk);

// A colour check at one spot, for tables of expected pixels.
struct Spot {
    QPoint at; // window pixels
    QColor colour;
    const char *what;
};
testing::AssertionResult ShowsColours(const QImage &window, const std::vector<Spot> &spots);

// Whether some pixel in `rect` (window pixels) is dark, as text is.
bool HasDarkPixel(const QImage &window, const QRect &rect);

std::string ColourText(QRgb rgb);

} // namespace realwindow
