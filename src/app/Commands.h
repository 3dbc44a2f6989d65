#pragma once
// The sub-commands. Each takes the arguments after its name.
#include "app/CommandLine.h"

int RunHeadlessCommand(const Args& args); // --headless --scene NAME --frames N
int RunWindowCommand(const Args& args);   // the game in a window (default)
int RunSimCommand(const Args& args);      // sim LEVEL [--swipes SEQ] [--seed N] [--max-frames N]
int RunSolveCommand(const Args& args);    // solve LEVEL [--max-moves N]
