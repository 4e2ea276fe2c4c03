// The screen measured before any application object (as the program's
// start measures it), then the screen the application object made next
// gives a new window, both printed: "measured: ..." and "qt: ...", one
// line each, with the name, the available size, the device pixel ratio,
// the logical resolution and whether panels are left out. Exit status 0
// where they are the same, 1 where they differ, 2 where nothing was
// measured. The ScreenMeasure suite runs it on each desktop it sets up.
#include "platform/ScreenMeasure.h"
#include "startup/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace {

void Print(const char *what, const platform::ScreenFigures &f)
{
    std::printf("%s: name=%s available=%dx%d dpr=%.17g dpi=%.17g panelsLeftOut=%d\n", what, qPrintable(f.name),
                f.availableSize.width(), f.availableSize.height(), f.devicePixelRatio, f.logicalDotsPerInch,
                int(f.availableLeavesOutPanels));
}

bool Same(const platform::ScreenFigures &a, const platform::ScreenFigures &b)
{
    return a.name == b.name && a.availableSize == b.availableSize && a.devicePixelRatio == b.devicePixelRatio
        && a.logicalDotsPerInch == b.logicalDotsPerInch && a.availableLeavesOutPanels == b.availableLeavesOutPanels;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<platform::ScreenFigures> measured = platform::MeasureScreenForNewWindow(argc, argv);
    QGuiApplication app(argc, argv);
    const QScreen *screen = startup::ScreenForNewWindow();
    if (!screen) {
        std::printf("qt: no screen\n");
        return 2;
    }
    const platform::ScreenFigures qt = platform::FiguresOf(*screen);
    Print("qt", qt);
    if (!measured) {
        std::printf("measured: nothing\n");
        return 2;
    }
    Print("measured", *measured);
    std::fflush(stdout);
    return Same(*measured, qt) ? 0 : 1;
}
