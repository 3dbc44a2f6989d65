/*
 * Loads a level for a command and turns a failure into a stderr message and an exit code.
 */
#include "app/LevelLoad.h"

#include "app/CommandLine.h"

#include <cstdio>

std::optional<int> LoadLevelOrReport(LevelRunner& run, const std::string& level, const char* command) {
    ContentErrors errors;
    const LevelRunner::LoadResult loaded = run.Load(level, errors);
    if (loaded == LevelRunner::LoadResult::Loaded) return std::nullopt;
    std::fprintf(stderr, "kerf %s: %s", command, ToString(errors).c_str());
    // An unknown level counts as a usage mistake, other failures as bad content.
    return loaded == LevelRunner::LoadResult::NotFound ? kExitUsage : kExitBadContent;
}
