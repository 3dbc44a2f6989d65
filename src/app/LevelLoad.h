#pragma once
// The level loading that `sim` and `solve` share: load LEVEL into the runner
// or say why not on stderr, with the exit code the command returns.
#include "board/LevelRunner.h"

#include <optional>
#include <string>

// Nothing when the level is loaded; otherwise the exit code (Prefs closed).
std::optional<int> LoadLevelOrReport(LevelRunner& run, const std::string& level, const char* command);
