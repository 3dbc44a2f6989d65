#pragma once
// Helpers of the tests that play the real window from outside, as a player's
// desktop would: a shell command's output, a saved value read back through
// `kerf prefs`, and waiting for something that takes real time.
#include "../support/Shell.h"

#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

// The command's standard output (its errors go nowhere).
inline std::string Shell(const std::string& cmd) {
    return RunShell(cmd + " 2>/dev/null").out;
}

inline nlohmann::json Saves(const std::filesystem::path& dataDir) {
    const std::string text = Shell(KerfBinary() + " prefs --data-dir " + ShellQuote(dataDir));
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

// A canvas point (1080 x 1920 units, y down) in window points of the 450 x 800
// window a `GameUnderMouse` opens.
inline std::string At(int x, int y) {
    return std::to_string(x * 5 / 12) + " " + std::to_string(y * 5 / 12);
}

// The game started in a 450 x 800 window on a fresh save in which twelve
// Classic levels are played with three stars (each loads at once when
// tapped), home showing the thirteenth; `ok` is false when the window did not
// appear. The save is removed at the end.
struct GameUnderMouse {
    std::filesystem::path dataDir;
    std::string pid, window;
    bool ok = false;

    explicit GameUnderMouse(const std::string& name)
        : dataDir(std::filesystem::temp_directory_path() /
                  ("kerf-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dataDir);
        Prefs prefs;
        if (!prefs.Open(dataDir.string())) return;
        prefs.SetInt("lastFinishedLevelClassic", 12);
        prefs.SetString("levelprogress", R"({"list":[3,3,3,3,3,3,3,3,3,3,3,3,0]})");
        pid = Shell(KerfBinary() + " --seed 1 --size 450x800 --data-dir " + ShellQuote(dataDir) +
                    " >/dev/null 2>&1 & echo $!");
        // Without its newline, so that "kill -0 <pid> && ..." is one command line.
        pid = pid.substr(0, pid.find('\n'));
        const std::string found = Shell("xdotool search --sync --onlyvisible --pid " + pid + " | head -1");
        window = found.substr(0, found.find('\n'));
        ok = !window.empty();
    }
    ~GameUnderMouse() {
        if (!pid.empty()) Shell("kill " + pid);
        std::filesystem::remove_all(dataDir);
    }
    // An xdotool command for this window's pointer, e.g. Mouse("click 1", At(x, y)).
    void Mouse(const std::string& what, const std::string& at) const {
        Shell("xdotool mousemove --window " + window + " " + at + " " + what);
    }
    bool Quit() const { return Shell("kill -0 " + pid + " && echo alive").empty(); }
};
