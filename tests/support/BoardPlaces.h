// Where the parts of the board lie in its picture, in board pixels, and the
// colours of the disks, for a game of a given size: what every test that
// looks at the board expects, read from the game's own geometry
// (drawing/Geometry.h, puzzle/BoardLayout.h) so that it is written once.
#pragma once

#include "GameModel.h"

#include "drawing/Geometry.h"
#include "platform/Canvas.h"
#include "puzzle/BoardLayout.h"

#include <QRect>

namespace hanoi::test {

// The paint box of the designed window, in its own pixels.
inline constexpr int kBoardWidth = 815;
inline constexpr int kBoardHeight = 684;

class BoardPlaces {
public:
    BoardPlaces(bool fourRods, int disks, int width = kBoardWidth, int height = kBoardHeight);
    explicit BoardPlaces(const GameModel &game, int width = kBoardWidth, int height = kBoardHeight)
        : BoardPlaces(game.fourRods(), game.disks(), width, height)
    {
    }

    const BoardGeometry &geometry() const { return geometry_; }
    int rods() const { return geometry_.rods; }
    int width() const { return geometry_.width; }
    int height() const { return geometry_.height; }
    // The column at the middle of rod `rod`.
    int rodCentre(int rod) const { return rod * geometry_.columnSpacing; }
    // The columns in which a click hits rod `rod`.
    ColumnRange rodHitColumns(int rod) const { return RodHitColumns(fourRods_, geometry_.width, rod); }
    // The top row of the base plate.
    int baseLine() const { return geometry_.baseLine; }
    // The plate's first column; its last is the board's width less this, less one.
    int plateInset() const { return geometry_.plateInset; }
    // The rows of a level of disks, the free row below each disk included.
    int diskHeight() const { return diskHeight_; }
    // The top row of the rods (their black top edge).
    int rodTop() const { return RodTop(geometry_, disks_, diskHeight_); }
    // The row in the middle of level `level` (1 = bottom).
    int levelMiddle(int level) const { return baseLine() - level * diskHeight_ + diskHeight_ / 2; }
    int halfWidth(int disk) const { return HalfWidth(geometry_, WidthStepFor(fourRods_, disks_), disk); }
    platform::Color diskColor(int disk) const { return DiskColor(disk, ColorStepFor(disks_)); }
    // The pixels disk `disk` covers at `level` (1 = bottom) of rod `rod`,
    // outline included: from its half width left of the rod's centre to
    // its half width right, over the level's rows but the last (the free
    // row below the disk above).
    QRect diskRect(int rod, int level, int disk) const;

private:
    bool fourRods_;
    int disks_;
    BoardGeometry geometry_;
    int diskHeight_;
};

} // namespace hanoi::test
