// The level select's list played with the real mouse in the window under a
// virtual display: a drag that starts on a finished level's button scrolls
// the list and loads nothing, the buttons under the finger afterwards are
// the scrolled ones, and the wheel brings the list back to its top. The
// choices are read back from the save.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A canvas point (1080 x 1920 units, y down) in window points of a 450 x 800 window.
std::string At(int x, int y) {
    return std::to_string(x * 5 / 12) + " " + std::to_string(y * 5 / 12);
}

void Wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(LevelSelectDrag, ADragScrollsTheListAndTheWheelBringsItBack) {
    RUN_WITH_A_DISPLAY();
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    const fs::path dataDir = fs::temp_directory_path() / ("kerf-level-drag-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    // Twelve Classic levels played with three stars: each loads at once when tapped.
    ASSERT_TRUE(Prefs::Open(dataDir.string()));
    Prefs::SetInt("lastFinishedLevelClassic", 12);
    Prefs::SetString("levelprogress", R"({"list":[3,3,3,3,3,3,3,3,3,3,3,3,0]})");
    Prefs::Close();
    const std::string pid = Shell(std::string(KERF_BINARY) + " --size 450x800 --data-dir '" +
                                  dataDir.string() + "' >/dev/null 2>&1 & echo $!");
    const std::string window = Shell("xdotool search --sync --onlyvisible --pid " + pid + " | head -1");
    ASSERT_FALSE(window.empty()) << "the game window did not appear";
    const std::string w = window.substr(0, window.find('\n'));
    const auto mouse = [&](const std::string& what) { Shell("xdotool " + what); };
    ASSERT_TRUE(Until([] {}, [&] { return SavedInt(dataDir, "currentLevelClassic") == 13; }, 30, 1.5));

    // Levels (bottom left of home); the list opens at its top, level 1 at the upper left.
    mouse("mousemove --window " + w + " " + At(290, 1820) + " click 1");
    Wait(1500);
    // From level 11's button (first column, third row) up by about three rows, held before it lifts.
    mouse("mousemove --window " + w + " " + At(128, 974) + " mousedown 1");
    for (int i = 1; i <= 15; ++i) {
        mouse("mousemove --window " + w + " " + At(128, 974 - i * 45));
        Wait(20);
    }
    Wait(400);
    mouse("mouseup 1");
    Wait(500);
    // Where level 1 was, a locked level now sits: the tap loads nothing.
    mouse("mousemove --window " + w + " " + At(128, 518) + " click 1");
    Wait(1500);
    EXPECT_EQ(SavedInt(dataDir, "currentLevelClassic"), 13)
        << "neither the drag nor the tap after it loaded a level";

    // The wheel, turned away from the player, scrolls back to the top: level 1 is there again.
    const bool back = Until(
        [&] {
            mouse("mousemove --window " + w + " " + At(540, 1100) + " click --repeat 12 --delay 30 4");
            Wait(500);
            mouse("mousemove --window " + w + " " + At(128, 518) + " click 1");
        },
        [&] { return SavedInt(dataDir, "currentLevelClassic") == 1; }, 30, 1.5);
    EXPECT_TRUE(back) << "the wheel did not bring level 1 back under the pointer";

    Shell("kill " + pid);
    fs::remove_all(dataDir);
}

} // namespace
