/*
 * Draws the board back to front from the shared puzzle state and a BoardGeometry. ShowBoard leads
 * the path: RenderBoard fits DiskHeight, PaintBoard draws into BoardBitmap, and the finished image
 * is copied to the paint box. Rods[r][0] holds the number of disks on rod r, and their numbers
 * follow from level 1 up.
 */
#include "drawing/BoardRenderer.h"

#include "drawing/Images.h"
#include "platform/PaintBox.h"

namespace hanoi {

namespace {

// The rod letters: the font, and where they stand below the plate.
const QString kLetterFamily = QStringLiteral("Verdana");
constexpr int kLetterPoints = 16;
constexpr int kLetterLeftOfRod = 7;
constexpr int kLetterBelowBaseLine = 25;

} // namespace

void FitDiskHeight(int paintBoxHeight)
{
    DiskHeight = FittedDiskHeight(paintBoxHeight, DiskCount);
}

void DrawPlateRodsAndLetters(platform::Canvas &c, const BoardGeometry &g)
{
    c.pen() = {platform::clBlack, 1};
    c.setBrushColor(kPlateColor);
    c.RoundRect(g.plateInset, g.baseLine, g.width - g.plateInset, g.baseLine + 20, 20, 20);

    // Taken from DiskCount, not from the disks now on a rod, so the rods keep their height as
    // disks move: 5 disks of height 20 put the top 5 * 20 + 10 = 110 rows above the base line.
    const int rodTop = RodTop(g, DiskCount, DiskHeight);
    // The bottom is exclusive, so + 1 takes the rod into the plate's top row and leaves no gap.
    for (int r = 1; r <= g.rods; ++r)
        DrawRod(c, r * g.columnSpacing, rodTop, g.baseLine + 1);

    static const QString letters[] = {{}, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D")};
    c.setFont(kLetterFamily, kLetterPoints);
    c.setBrushClear();
    for (int r = 1; r <= g.rods; ++r)
        c.TextOut(r * g.columnSpacing - kLetterLeftOfRod, g.baseLine + kLetterBelowBaseLine, letters[r]);
}

void DrawRod(platform::Canvas &c, int x, int top, int bottom)
{
    c.pen() = {platform::clBlack, 1};
    c.setBrushColor(kRodColor);
    c.Rectangle(x - 4, top, x + 5, bottom);
}

QRect DiskArea(const BoardGeometry &g, int disk, int x, int height)
{
    // A half width of 30 gives 61 columns, x - 30 to x + 30. With DiskHeight 20 the disk is 19
    // rows high, which leaves one row free below it.
    const int h = HalfWidth(g, disk);
    // Rectangle (x - h, top, x + h + 1, top + DiskHeight - 1).
    return QRect(x - h, g.baseLine - height, 2 * h + 1, DiskHeight - 1);
}

void DrawDisk(platform::Canvas &c, const BoardGeometry &g, int disk, int x, int height)
{
    c.pen() = {platform::clBlack, 1};
    c.setBrushColor(DiskColor(disk));
    const QRect area = DiskArea(g, disk, x, height);
    // QRect's right() and bottom() lie inside the area, while Rectangle stops before its end,
    // hence + 1.
    c.Rectangle(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
}

QRect SelectionFrameArea(const BoardGeometry &g)
{
    if (!SourceSelected || SourceRod < 1 || SourceRod > g.rods)
        return {};
    const int count = Rods[SourceRod][0];
    if (count <= 0)
        return {};
    // One pixel more than the top disk to the left, above and below, two
    // to the right.
    const QRect disk = DiskArea(g, TopDisk(SourceRod), SourceRod * g.columnSpacing, count * DiskHeight);
    return disk.adjusted(-1, -1, 2, 1);
}

void DrawSelectionFrame(platform::Canvas &c, const BoardGeometry &g)
{
    const QRect frame = SelectionFrameArea(g);
    if (frame.isNull())
        return;
    // A filled brush would paint over the disk inside the frame.
    c.setBrushClear();
    c.pen() = {platform::clBlack, 2};
    c.Rectangle(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1);
    c.pen() = {platform::clBlack, 1};
}

void PaintBoard(platform::Canvas &c, const BoardGeometry &g)
{
    // Whiten everything from the top down to 50 rows below the base line.
    c.setBrushColor(platform::clWhite);
    c.pen() = {platform::clWhite, 1};
    c.Rectangle(-1, -1, g.width + 1, g.baseLine + 51);

    DrawPlateRodsAndLetters(c, g);

    for (int r = 1; r <= g.rods; ++r)
        for (int k = 1; k <= Rods[r][0]; ++k)
            DrawDisk(c, g, Rods[r][k], r * g.columnSpacing, k * DiskHeight);

    DrawSelectionFrame(c, g);
}

void PaintFourRods(platform::Canvas &c, int width, int height)
{
    PaintBoard(c, GeometryFor(true, width, height));
}

void RenderBoard(platform::Canvas &c, bool fourRods, int width, int height)
{
    // Must precede PaintBoard: rods, disks and frame are placed by DiskHeight.
    FitDiskHeight(height);
    PaintBoard(c, GeometryFor(fourRods, width, height));
}

void ShowBoard(platform::PaintBox &paintBox, bool fourRods)
{
    // BoardBitmap is null until MakeImages runs and again after ReleaseImages.
    if (!ImagesExist())
        return;
    RenderBoard(BoardBitmap->canvas(), fourRods, paintBox.width(), paintBox.height());
    paintBox.canvas().Draw(0, 0, *BoardBitmap);
}

} // namespace hanoi
