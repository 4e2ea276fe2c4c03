#include "ProgramUnderTest.h"

#include <cstring>

namespace realwindow {

QString &ProgramPath()
{
    static QString path = QStringLiteral(HANOI_PROGRAM_PATH);
    return path;
}

void TakeProgramArgument(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc)
            ProgramPath() = QString::fromLocal8Bit(argv[++i]);
        else if (std::strncmp(argv[i], "--program=", 10) == 0)
            ProgramPath() = QString::fromLocal8Bit(argv[i] + 10);
    }
}

} // namespace realwindow
