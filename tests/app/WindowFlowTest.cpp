// The level flow in a real window under a virtual display, played with
// real mouse events as a player would: drags on home play the first level,
// the finish screen's next button (once it unlocks) plays the next level
// behind home, and Esc on home closes the game. What the player did is read
// back from the saves afterwards.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

void Xdo(const std::string& args) {
    Shell("xdotool " + args);
}

} // namespace

TEST(WindowFlow, ADragPlaysTheLevelAndTheUnlockedNextButtonPlaysTheNextLevelBehindHome) {
    RUN_WITH_A_DISPLAY();
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    const fs::path dataDir = fs::temp_directory_path() / ("kerf-window-flow-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    // 450 x 800 is the reference layout at 5/12 scale: canvas unit u is at u * 5/12 pixels.
    fs::create_directories(dataDir);
    const fs::path log = dataDir / "window.log";
    std::string pid = Shell(KerfBinary() + " --size 450x800 --data-dir " + ShellQuote(dataDir) +
                            " >/dev/null 2>" + ShellQuote(log) + " & echo $!");
    pid = pid.substr(0, pid.find('\n')); // one command line with what follows it
    ASSERT_FALSE(pid.empty());
    const std::string window = Shell("xdotool search --sync --onlyvisible --pid " + pid + " | head -1");
    ASSERT_FALSE(window.empty()) << "the game window did not appear";
    const std::string w = window.substr(0, window.find('\n'));

    // Drags across the middle play the first level's recorded solution.
    std::ifstream levelFile(std::string(KERF_CONTENT_DIR) + "/levels/Classic/001.json");
    const nlohmann::json level = nlohmann::json::parse(levelFile, nullptr, false, true);
    ASSERT_TRUE(level.is_object() && level.contains("solution"));
    const std::string solution = level["solution"].get<std::string>();
    auto drag = [&](char d) {
        const int dx = d == 'R' ? 1 : d == 'L' ? -1 : 0, dy = d == 'D' ? 1 : d == 'U' ? -1 : 0;
        Xdo("mousemove --window " + w + " " + std::to_string(225 - 75 * dx) + " " +
            std::to_string(400 - 75 * dy) + " mousedown 1");
        for (int step = -2; step <= 3; ++step)
            Xdo("mousemove --window " + w + " " + std::to_string(225 + 30 * step * dx) + " " +
                std::to_string(400 + 30 * step * dy));
        Xdo("mouseup 1");
    };
    // Drags before the board is built are not kept; the window says when the first frame with it is up.
    const bool shown = Until(
        [] {}, [&] { return Shell("cat " + ShellQuote(log)).find("First frame shown") != std::string::npos; },
        40);
    ASSERT_TRUE(shown) << "the first frame with the board was not shown";
    // The board queues swipes made while bricks still move, so the drags need no pause between them.
    const bool finished = Until(
        [&] {
            for (char d : solution)
                drag(d);
        },
        [&] { return SavedInt(dataDir, "lastFinishedLevelClassic") == 1; }, 40);
    ASSERT_TRUE(finished) << "the drags did not play the level";

    // The next button sits 345 units above the bottom: y = 800 - 345 * 5/12.
    const bool next = Until([&] { Xdo("mousemove --window " + w + " 225 656 click 1"); },
                            [&] { return SavedInt(dataDir, "currentLevelClassic") == 2; }, 40);
    EXPECT_TRUE(next) << "the next button did not play the next level";

    // Esc on home asks; the question's quit button (350, 1090 in canvas units) closes the game.
    Xdo("key --window " + w + " Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Xdo("mousemove --window " + w + " 146 454 click 1");
    const bool closed = Until([] {}, [&] { return Shell("kill -0 " + pid + " && echo alive").empty(); }, 20);
    if (!closed) Shell("kill " + pid);
    EXPECT_TRUE(closed) << "Esc and the quit button close the game";
    EXPECT_EQ(SavedInt(dataDir, "crystals"), 80);
    fs::remove_all(dataDir);
}
