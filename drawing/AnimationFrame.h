// A disk's flight: the path its frames follow, and one frame of it, the
// whole board with the disk resting at (rod, level) drawn instead with its
// centre at x and its top edge `height` pixels above the base line,
// rendered into the board image and shown on the paint box at once.
#pragma once

#include "drawing/Geometry.h"

#include <QRect>

namespace platform {
class PaintBox;
}

namespace hanoi {

// Renders the frame into the canvas, with the disk height of the last
// render of the board (a frame fits nothing). Only the canvas's clip
// changes while one is set.
void RenderAnimationFrame(platform::Canvas &canvas, const BoardGeometry &g, int rod, int level, int x, int height);

// Renders the frame for the board `g` describes, its rod count included,
// into BoardBitmap, then copies it to the paint box and brings it to the
// screen without waiting for a paint event.
void DrawFrame(platform::PaintBox &paintBox, const BoardGeometry &g, int rod, int level, int x, int height);
// DrawFrame for three rods, on the board image's geometry.
void DrawAnimationFrame(platform::PaintBox &paintBox, int rod, int level, int x, int height);
// DrawFrame for four rods, on the board image's geometry.
void DrawAnimationFrame4(platform::PaintBox &paintBox, int rod, int level, int x, int height);

// The pixels the disk at (rod, level) covers when drawn at (x, height).
QRect FlyingDiskArea(const BoardGeometry &g, int rod, int level, int x, int height);

// The path of a disk's flight, one pixel per frame: the disk lying at
// `fromLevel` of rod `from` rises to two levels above the tallest tower a
// game of `disks` disks can build (and two pixels more), crosses at that
// height, and comes down onto `toLevel` of rod `to`. Heights are of the
// disk's top edge above the base line, as in the frames. The frame where
// the lift ends is also the first of the crossing, and the frame where the
// crossing ends the first of the descent: the disk rests a frame at each
// corner.
struct FlightPath {
    FlightPath(int columnSpacing, int from, int fromLevel, int to, int toLevel, int disks, int diskHeight)
        : fromX(from * columnSpacing)
        , toX(to * columnSpacing)
        , startHeight(fromLevel * diskHeight)
        , crossingHeight((disks + 2) * diskHeight + 2)
        , endHeight(toLevel * diskHeight)
    {
    }

    struct Position {
        int x;
        int height;
    };

    int liftFrames() const { return crossingHeight - startHeight + 1; }
    int crossingFrames() const { return (fromX < toX ? toX - fromX : fromX - toX) + 1; }
    int descentFrames() const { return crossingHeight - endHeight + 1; }
    // The number of frames; the last shows the disk at rest in its place.
    int frames() const { return liftFrames() + crossingFrames() + descentFrames(); }

    // The position of frame i, 0 <= i < frames().
    Position at(int i) const
    {
        if (i < liftFrames())
            return {fromX, startHeight + i};
        i -= liftFrames();
        if (i < crossingFrames())
            return {fromX < toX ? fromX + i : fromX - i, crossingHeight};
        i -= crossingFrames();
        return {toX, crossingHeight - i};
    }

    // Calls visit(x, height) for every frame of the flight, in order.
    template <typename Visit>
    void forEach(Visit &&visit) const
    {
        for (int i = 0; i < frames(); ++i) {
            const Position p = at(i);
            visit(p.x, p.height);
        }
    }

    int fromX;
    int toX;
    int startHeight;
    int crossingHeight;
    int endHeight;
};

// The frames of one flight, shown one after the other, each as DrawFrame
// shows it. Two frames of a flight differ only where the disk was and where
// it is, and where the disk moved by a pixel only along its edges that
// moved: every frame is rendered and shown only there. The screen shows
// each frame pixel for pixel as the whole frame, at a cost that does not
// grow with the size of the board.
//
// The first frame of a flight is rendered and shown whole, unless the
// board image and the paint box still hold the last frame of the flight
// before, untouched since: the move between the two changed only where the
// selection frame was and is (the moving disk is drawn at its old place),
// so the first frame too is rendered there only. Nothing else may draw
// into BoardBitmap or onto the paint box between two frames of a flight.
class Flight {
public:
    // A flight on the board `g` describes, drawn into BoardBitmap and onto
    // the paint box, whose picture is held while the flight lasts.
    Flight(platform::PaintBox &paintBox, const BoardGeometry &g, int rod, int level);
    ~Flight();
    Flight(const Flight &) = delete;
    Flight &operator=(const Flight &) = delete;

    void showFrame(int x, int height);

private:
    // Renders the frame into the board image within the parts that
    // changed only, and shows those parts.
    void render(int x, int height, const QRect *changed, int count);

    platform::PaintBox &paintBox_;
    BoardGeometry geometry_;
    int rod_;
    int level_;
    QRect shownDisk_; // in the frame on the screen; null before the first
};

} // namespace hanoi
