// The game program the real-window tests start: the compiled-in path, or
// the one given with --program.
#pragma once

#include <QString>

namespace realwindow {

QString &ProgramPath();

// Takes --program <path> or --program=<path> from the command line.
void TakeProgramArgument(int argc, char **argv);

} // namespace realwindow
