// The game program the real-window tests start: the compiled-in path, or
// the one given with --program.
#pragma once

#include <QString>

namespace realwindow {

QString &ProgramPath();

// The title of its window.
inline const QString kWindowTitle = QStringLiteral("Tower of Hanoi");

// Takes --program <path> or --program=<path> from the command line.
void TakeProgramArgument(int argc, char **argv);

} // namespace realwindow
