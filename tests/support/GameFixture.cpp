/*
 * Gives each test a fresh game window and lets it click the board and read the results. Clicks,
 * pixels and list lines go through ui, so they need the window that SetUp makes. TearDown drops
 * the window and resets the globals.
 */
#include "GameFixture.h"

#include "drawing/Images.h"
#include "platform/ListBox.h"
#include "platform/PaintBox.h"
#include "puzzle/State.h"

#include <QTest>

namespace hanoi::test {

void ResetGlobals()
{
    ResetState();
    ReleaseImages();
}

void WindowTest::SetUp()
{
    newWindow();
}

void WindowTest::newWindow()
{
    // ui is cleared before the window it refers to is destroyed, and the globals are reset between
    // the old window and the new.
    ui = {};
    w.reset();
    ResetGlobals();
    w = std::make_unique<Tfhano>();
    ui = WindowControls(*w);
}

void WindowTest::TearDown()
{
    ui = {};
    w.reset();
    ResetGlobals();
}

void WindowTest::clickBoard(int x, Qt::MouseButton button, int y)
{
    QTest::mousePress(ui.get<"PB1">(), button, Qt::NoModifier, QPoint(x, y));
    QTest::mouseRelease(ui.get<"PB1">(), button, Qt::NoModifier, QPoint(x, y));
}

platform::Color WindowTest::screenPixel(int x, int y) const
{
    return reinterpret_cast<const platform::Color *>(ui.get<"PB1">()->surface().constScanLine(y))[x];
}

std::vector<QString> WindowTest::listLines() const
{
    std::vector<QString> lines;
    for (std::size_t i = 0; i < ui.get<"lb2">()->count(); ++i)
        lines.push_back(ui.get<"lb2">()->line(i));
    return lines;
}

} // namespace hanoi::test
