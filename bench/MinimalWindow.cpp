// The yardstick of the start-up benchmark: the smallest Qt Widgets program
// that shows a window, one label, built against the same Qt as the game.
// An argument WIDTHxHEIGHT gives the label that fixed size (the game's,
// for a second yardstick: what Qt's own work costs for a window that
// large).
#include <QApplication>
#include <QLabel>
#include <QString>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("A minimal Qt Widgets window"));
    label.setWindowTitle(QStringLiteral("Minimal window"));
    if (argc > 1) {
        const QStringList size = QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x'));
        if (size.size() == 2)
            label.setFixedSize(size[0].toInt(), size[1].toInt());
    }
    label.show();
    return QApplication::exec();
}
