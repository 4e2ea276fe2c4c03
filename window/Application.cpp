// The program's start: the scale chosen, the application object, the main
// window, the event loop.
#include "window/Application.h"

#include "platform/SessionBus.h"
#include "platform/Startup.h"
#include "platform/TerminationSignals.h"
#include "platform/WindowPlacement.h"
#include "window/StarIcon.h"
#include "window/Tfhano.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

namespace hanoi {

int RunApplication(int argc, char **argv)
{
    platform::PrepareApplication();
    platform::StartNoSessionBus();
    // Held from here on, before any thread starts; they close the window as
    // Ctrl+Q does, and the process ends by the signal once all is gone.
    platform::TerminationSignals endRequests;
    // The scale is settled before the application object exists: Qt reads
    // it only then.
    const QString screen = platform::ChooseWindowScale(argc, argv, Tfhano::clientSize());
    QApplication app(argc, argv);
    platform::EndStartupDisplayHold();
    if (const QString problem = platform::UnpaintableScreenReason(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", HANOI_APP_NAME, qPrintable(problem));
        return 1;
    }
    platform::OpenWindowsOn(screen);
    QApplication::setApplicationName(QStringLiteral(HANOI_APP_TITLE));
    // The desktop matches the program's windows to its menu entry, and so to
    // the entry's name and icon, by the entry's file name: the program's name.
    QApplication::setDesktopFileName(QStringLiteral(HANOI_APP_NAME));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(StarIconImage(64))));

    Tfhano fhano;
    endRequests.listen([&fhano] { fhano.close(); });
    fhano.show();
    return QApplication::exec();
}

} // namespace hanoi
