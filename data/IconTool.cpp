// Writes the program's icon files for the desktop's icon theme, all drawn
// from the one star the program shows as its window icon.
//
// Usage: hanoi-icon-tool (png SIZE FILE | svg FILE)...
//   png SIZE FILE  the star on SIZE × SIZE pixels, as a PNG image
//   svg FILE       the star as an SVG document
#include "window/StarIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

// Writes a file whole or not at all, making its folder first.
template <typename Writer>
bool WriteFile(const char *file, Writer write)
{
    const QString name = QString::fromLocal8Bit(file);
    QFileInfo(name).dir().mkpath(QStringLiteral("."));
    QSaveFile out(name);
    if (out.open(QIODevice::WriteOnly) && write(out) && out.commit())
        return true;
    std::fprintf(stderr, "hanoi-icon-tool: cannot write %s: %s\n", file, qPrintable(out.errorString()));
    return false;
}

bool WritePng(int size, const char *file)
{
    return WriteFile(file, [size](QSaveFile &out) {
        return hanoi::StarIconImage(size).save(&out, "PNG");
    });
}

bool WriteSvg(const char *file)
{
    return WriteFile(file, [](QSaveFile &out) {
        const QByteArray text = hanoi::StarIconSvg().toUtf8();
        return out.write(text) == text.size();
    });
}

int Usage()
{
    std::fputs("usage: hanoi-icon-tool (png SIZE FILE | svg FILE)...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    for (int i = 1; i < argc;) {
        if (std::strcmp(argv[i], "png") == 0 && i + 2 < argc) {
            bool isNumber = false;
            const int size = QString::fromLocal8Bit(argv[i + 1]).toInt(&isNumber);
            if (!isNumber || size < 1)
                return Usage();
            if (!WritePng(size, argv[i + 2]))
                return 1;
            i += 3;
        } else if (std::strcmp(argv[i], "svg") == 0 && i + 1 < argc) {
            if (!WriteSvg(argv[i + 1]))
                return 1;
            i += 2;
        } else {
            return Usage();
        }
    }
    return 0;
}
