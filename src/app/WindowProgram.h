#pragma once
// The window lives in a program of its own, `kerf-window`, beside `kerf`.
// `kerf` links no window, GL or sound library, so every headless command and
// every solver worker maps none of them; asked for a window, `kerf`
// becomes the window program in place (same process, same arguments).
#include "app/CommandLine.h"

// Returns only when the window program could not be started (exit code 1,
// with the reason on stderr).
int StartWindowProgram(const Args& args);
