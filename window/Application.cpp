// The program's start: the scale chosen, the application object, the main
// window, the event loop.
#include "window/Application.h"

#include "platform/TerminationSignals.h"
#include "startup/FontWarmUp.h"
#include "startup/SessionBus.h"
#include "startup/Startup.h"
#include "window/StarIcon.h"
#include "window/Tfhano.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <utility>

namespace hanoi {

int RunApplication(int argc, char **argv)
{
    startup::PrepareApplication();
    startup::StartNoSessionBus();
    // Held from here on, before any thread starts; they close the window as
    // Ctrl+Q does, and the process ends by the signal once all is gone.
    platform::TerminationSignals endRequests;
    // The fonts' configuration loads beside the measuring of the screen and
    // the making of the application object, up to the window's first font.
    startup::FontWarmUp fonts;
    // The scale is settled before the application object exists: Qt reads
    // it only then.
    startup::StartupScreen screen = startup::ChooseWindowScale(argc, argv, Tfhano::clientSize());
    const std::unique_ptr<QApplication> app = startup::MakeApplication(argc, argv, std::move(screen));
    if (const QString problem = startup::UnpaintableScreenReason(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", HANOI_APP_NAME, qPrintable(problem));
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral(HANOI_APP_TITLE));
    // The desktop matches the program's windows to its menu entry, and so to
    // the entry's name and icon, by the entry's file name: the program's name.
    QApplication::setDesktopFileName(QStringLiteral(HANOI_APP_NAME));

    fonts.finish();
    Tfhano fhano;
    endRequests.listen([&fhano] { fhano.close(); });
    fhano.show();
    // The icon reaches the shown window as the application's (Qt hands it
    // to every window that has none of its own): painted while the window
    // system maps the window, not before it.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(StarIconImage(64))));
    return QApplication::exec();
}

} // namespace hanoi
