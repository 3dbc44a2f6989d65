/*
 * Passes the arguments, without the program name, to RunCommandLine and returns its result as the
 * exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    return RunCommandLine(Args(argv + 1, argv + argc));
}
