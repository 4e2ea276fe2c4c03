#include "GameFixture.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "puzzle/State.h"

#include <QTest>

#include <algorithm>
#include <iterator>

namespace hanoi::test {

void ResetGlobals()
{
    for (auto &rod : Rods)
        std::fill(std::begin(rod), std::end(rod), 0);
    DiskCount = 0;
    MoveCount = 0;
    MinMoves = 0.0;
    SourceRod = 0;
    TargetRod = 0;
    SourceSelected = false;
    Idle = true;
    WidthStep = 0;
    ColorStep = 0;
    DiskHeight = 18;
    BaseOffset = 120;
    ReleaseImages();
}

void WindowTest::SetUp()
{
    ResetGlobals();
    w = std::make_unique<Tfhano>();
}

void WindowTest::TearDown()
{
    w.reset();
    ResetGlobals();
}

void WindowTest::clickBoard(int x, Qt::MouseButton button, int y)
{
    QTest::mousePress(w->PB1, button, Qt::NoModifier, QPoint(x, y));
    QTest::mouseRelease(w->PB1, button, Qt::NoModifier, QPoint(x, y));
}

platform::Color WindowTest::screenPixel(int x, int y) const
{
    return reinterpret_cast<const platform::Color *>(w->PB1->surface().constScanLine(y))[x];
}

std::vector<QString> WindowTest::listLines() const
{
    std::vector<QString> lines;
    for (std::size_t i = 0; i < w->lb2->count(); ++i)
        lines.push_back(w->lb2->line(i));
    return lines;
}

} // namespace hanoi::test
