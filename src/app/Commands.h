#pragma once
// The sub-commands. Each takes the arguments after its name.
#include "app/CommandLine.h"

int RunHeadlessCommand(const Args& args); // --headless --scene NAME --frames N
int RunWindowCommand(const Args& args);   // the game in a window (default)
int RunSimCommand(const Args& args);      // sim LEVEL [--swipes SEQ] [--seed N] [--max-frames N]
int RunHintCommand(const Args& args);     // hint LEVEL [--swipes SEQ]
int RunSolveCommand(const Args& args);    // solve LEVEL [--max-moves N]
int RunCodeCommand(const Args& args);     // code LEVEL
int RunDailyCommand(const Args& args);    // daily [--date YYYY-MM-DD]
int RunLevelsCommand(const Args& args);   // levels [--json] [--no-optimum] [--content DIR] [--scene NAME]
int RunPrefsCommand(const Args& args);    // prefs [--data-dir DIR]
int RunScriptCommand(const Args& args);   // script FILE [--data-dir DIR] [--seed N]
