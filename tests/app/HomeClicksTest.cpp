// The home screen's own controls clicked with real mouse events in the
// window under a virtual display: the level select opens from home, a
// finished level's button loads it behind home, and the turn-limit mode's
// button (open after ten Classic levels) switches mode. The choices are
// read back from the save.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {


// A canvas point (1080 x 1920 units, y down) in window points of a 450 x 800 window.
std::string At(int x, int y) {
    return std::to_string(x * 5 / 12) + " " + std::to_string(y * 5 / 12);
}

TEST(HomeClicks, TheLevelSelectAndTheModeButtonsAnswerRealClicks) {
    RUN_WITH_A_DISPLAY();
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    const fs::path dataDir = fs::temp_directory_path() / ("kerf-home-clicks-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    // Twelve Classic levels played, the first three with stars to spare.
    ASSERT_TRUE(Prefs::Open(dataDir.string()));
    Prefs::SetInt("lastFinishedLevelClassic", 12);
    Prefs::SetString("levelprogress", R"({"list":[3,3,3,3,3,3,3,3,3,3,3,3,0]})");
    Prefs::Close();
    const std::string pid = Shell(std::string(KERF_BINARY) + " --size 450x800 --data-dir '" +
                                  dataDir.string() + "' >/dev/null 2>&1 & echo $!");
    const std::string window = Shell("xdotool search --sync --onlyvisible --pid " + pid + " | head -1");
    ASSERT_FALSE(window.empty()) << "the game window did not appear";
    const std::string w = window.substr(0, window.find('\n'));
    const auto click = [&](const std::string& at) {
        Shell("xdotool mousemove --window " + w + " " + at + " click 1");
    };
    ASSERT_TRUE(Until([] {}, [&] { return SavedInt(dataDir, "currentLevelClassic") == 13; }, 30, 1.5))
        << "home did not open on the first unfinished level";

    // Levels (bottom left of home), then the first level's button (top left of the grid).
    const bool selected = Until(
        [&] {
            click(At(290, 1820));
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            click(At(128, 518));
        },
        [&] { return SavedInt(dataDir, "currentLevelClassic") == 1; }, 40, 1.5);
    EXPECT_TRUE(selected) << "the level select did not load level 1";

    // The turn-limit mode's button, in the middle of the mode panel.
    const bool switched = Until([&] { click(At(540, 1575)); },
                                [&] { return SavedInt(dataDir, "currentLevelSwipeLimit") == 1; }, 30, 1.5);
    EXPECT_TRUE(switched) << "the turn-limit button did not switch mode";

    Shell("xdotool key --window " + w + " Escape");
    const bool closed = Until([] {}, [&] { return Shell("kill -0 " + pid + " && echo alive").empty(); }, 20, 1.5);
    if (!closed) Shell("kill " + pid);
    EXPECT_TRUE(closed) << "Esc on home closes the game";
    fs::remove_all(dataDir);
}

} // namespace
