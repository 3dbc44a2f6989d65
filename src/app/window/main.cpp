#include "app/CommandLine.h"
#include "app/Commands.h"

// `kerf` starts this program for every run in a window; started by hand it
// takes the same options.
int main(int argc, char** argv) {
    const Args args(argv + 1, argv + argc);
    const int code = RunWindowCommand(args);
    if (code == kExitUsage) PrintUsage(stderr);
    return code;
}
