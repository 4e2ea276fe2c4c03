#include "window/Application.h"

#include "platform/Startup.h"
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
    QApplication app(argc, argv);
    if (const QString problem = platform::UnpaintableScreenReason(); !problem.isEmpty()) {
        std::fprintf(stderr, "tower-of-hanoi: %s\n", qPrintable(problem));
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Tower of Hanoi"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(StarIconImage(64))));

    Tfhano fhano;
    fhano.show();
    return QApplication::exec();
}

} // namespace hanoi
