/*
 * Hands the command line to RunApplication, whose result becomes the exit status.
 */
#include "window/Application.h"

int main(int argc, char **argv)
{
    return hanoi::RunApplication(argc, argv);
}
