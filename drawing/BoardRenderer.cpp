#include "drawing/BoardRenderer.h"

namespace hanoi {

void FitDiskHeight(int paintBoxHeight)
{
    DiskHeight = 18;
    const double q = static_cast<double>(paintBoxHeight - BaseOffset - 40) / DiskCount;
    if (q < 18)
        DiskHeight = static_cast<int>(q);
}

void DrawPlateRodsAndLetters(platform::Canvas &c, const BoardGeometry &g)
{
    c.setBrushColor(kPlateColor);
    c.RoundRect(g.plateInset, g.baseLine, g.width - g.plateInset, g.baseLine + 20, 20, 20);

    c.setBrushColor(kRodColor);
    const int rodTop = g.baseLine - DiskCount * DiskHeight - 10;
    for (int r = 1; r <= g.rods; ++r)
        c.Rectangle(r * g.columnSpacing - 4, rodTop, r * g.columnSpacing + 5, g.baseLine + 1);

    static const QString letters[] = {{}, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D")};
    c.setBrushClear();
    for (int r = 1; r <= g.rods; ++r)
        c.TextOut(r * g.columnSpacing - 7, g.baseLine + 25, letters[r]);
}

void DrawDisk(platform::Canvas &c, const BoardGeometry &g, int disk, int x, int height)
{
    c.setBrushColor(DiskColor(disk));
    const int h = HalfWidth(g, disk);
    const int top = g.baseLine - height;
    c.Rectangle(x - h, top, x + h + 1, top + DiskHeight - 1);
}

void DrawSelectionFrame(platform::Canvas &c, const BoardGeometry &g)
{
    if (!SourceSelected || SourceRod < 1 || SourceRod > g.rods)
        return;
    const int count = Rods[SourceRod][0];
    if (count <= 0)
        return;
    const int h = HalfWidth(g, Rods[SourceRod][count]);
    const int x = SourceRod * g.columnSpacing;
    const int top = g.baseLine - count * DiskHeight;
    c.setBrushClear();
    c.pen() = {platform::clBlack, 2};
    c.Rectangle(x - h - 1, top - 1, x + h + 3, top + DiskHeight);
    c.pen() = {platform::clBlack, 1};
}

namespace {

void paintBoard(platform::Canvas &c, const BoardGeometry &g)
{
    c.setFont(QStringLiteral("Verdana"), 16);

    // Whiten everything from the top down to 50 rows below the base line.
    c.setBrushColor(platform::clWhite);
    c.pen() = {platform::clWhite, 1};
    c.Rectangle(-1, -1, g.width + 1, g.baseLine + 51);

    c.pen() = {platform::clBlack, 1};
    DrawPlateRodsAndLetters(c, g);

    for (int r = 1; r <= g.rods; ++r)
        for (int k = 1; k <= Rods[r][0]; ++k)
            DrawDisk(c, g, Rods[r][k], r * g.columnSpacing, k * DiskHeight);

    DrawSelectionFrame(c, g);
}

} // namespace

void PaintThreeRods(platform::Canvas &c, int width, int height)
{
    paintBoard(c, GeometryFor(false, width, height));
}

void PaintFourRods(platform::Canvas &c, int width, int height)
{
    paintBoard(c, GeometryFor(true, width, height));
}

void RenderBoard(platform::Canvas &c, bool fourRods, int width, int height)
{
    FitDiskHeight(height);
    if (fourRods)
        PaintFourRods(c, width, height);
    else
        PaintThreeRods(c, width, height);
}

} // namespace hanoi
