// The yardstick of the start-up benchmark: the smallest Qt Widgets program
// that shows a window, one label, built against the same Qt as the game.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("A minimal Qt Widgets window"));
    label.setWindowTitle(QStringLiteral("Minimal window"));
    label.show();
    return QApplication::exec();
}
