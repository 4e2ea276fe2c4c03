#include "window/Application.h"

#include "window/StarIcon.h"
#include "window/Tfhano.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace hanoi {

int RunApplication(int argc, char **argv)
{
    // The layout is in pixels and must keep them on a high-DPI screen.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tower of Hanoi"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(StarIconImage(64))));

    Tfhano fhano;
    fhano.show();
    return QApplication::exec();
}

} // namespace hanoi
