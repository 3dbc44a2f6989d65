#pragma once
// Helpers of the tests that play the real window from outside, as a player's
// desktop would: a shell command's output, a saved value read back through
// `kerf prefs`, and waiting for something that takes real time.
#include "../support/Shell.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// The command's standard output (its errors go nowhere).
inline std::string Shell(const std::string& cmd) {
    return RunShell(cmd + " 2>/dev/null").out;
}

inline nlohmann::json Saves(const std::filesystem::path& dataDir) {
    const std::string text = Shell(std::string(KERF_BINARY) + " prefs --data-dir '" + dataDir.string() + "'");
    return nlohmann::json::parse(text, nullptr, false);
}

// The saved int under `key`, -1 when there is none.
inline int SavedInt(const std::filesystem::path& dataDir, const char* key) {
    const nlohmann::json saves = Saves(dataDir);
    return saves.is_object() && saves.contains(key) && saves[key].is_number_integer() ? saves[key].get<int>()
                                                                                      : -1;
}

// Repeats `act` every `everySeconds` until `done` or the time is up; the game
// runs in real time on a machine that may be busy, so nothing is timed to the frame.
template <class Act, class Done> bool Until(Act act, Done done, double seconds, double everySeconds = 1.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const int checks = std::max(1, static_cast<int>(everySeconds * 10));
    while (std::chrono::steady_clock::now() < end) {
        act();
        for (int i = 0; i < checks; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    return done();
}
