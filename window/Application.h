// Starts the program: the application object, the main window, the loop.
#pragma once

namespace hanoi {

int RunApplication(int argc, char **argv);

} // namespace hanoi
