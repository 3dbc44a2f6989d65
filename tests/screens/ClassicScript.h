#pragma once
// What the suites that play Classic through `kerf script` share: a fresh
// data folder, a script run in it, its dumps, the shipped Classic level
// files, and levels finished through the game's managers beforehand.
#include "../board/KerfCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace classic_script {

// One name per process and call: CTest runs the cases side by side.
inline std::string TempName(const char* what) {
    static int n = 0;
    return testing::TempDir() + "kerf_classic_script_" + what + "_" + std::to_string(::getpid()) + "_" +
           std::to_string(++n);
}

inline std::string FreshDataDir() {
    const std::string dir = TempName("data");
    std::filesystem::remove_all(dir);
    return dir;
}

inline CommandRun Script(const std::string& text, const std::string& dataDir) {
    const std::string file = TempName("script") + ".txt";
    std::ofstream(file) << text;
    return Kerf("script " + ShellQuote(file) + " --data-dir " + ShellQuote(dataDir));
}

inline std::vector<nlohmann::json> Dumps(const CommandRun& run) {
    std::vector<nlohmann::json> out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

inline std::string ClassicPath(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/levels/Classic/%03d.json", level);
    return std::string(KERF_CONTENT_DIR) + name;
}

inline nlohmann::json ClassicFile(int level) {
    std::ifstream in(ClassicPath(level));
    return nlohmann::json::parse(in, nullptr, false, true);
}

// Classic levels `first` to `last` finished through the game's managers, so
// the next script starts over the one after.
inline void FinishClassic(const std::string& dataDir, int first, int last) {
    for (int level = first; level <= last; ++level) {
        const CommandRun sim =
            Kerf("sim --mode Classic --level " + std::to_string(level) + " --swipes " +
                 ClassicFile(level)["solution"].get<std::string>() + " --data-dir " + ShellQuote(dataDir));
        ASSERT_EQ(sim.Json()["status"], "complete") << level;
    }
}

} // namespace classic_script
