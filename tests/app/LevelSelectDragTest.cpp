// The level select's list played with the real mouse in the window under a
// virtual display: a drag that starts on a finished level's button scrolls
// the list and loads nothing, the buttons under the finger afterwards are
// the scrolled ones, and the wheel brings the list back to its top. The
// choices are read back from the save.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

void Wait(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(LevelSelectDrag, ADragScrollsTheListAndTheWheelBringsItBack) {
    RUN_WITH_A_DISPLAY();
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    // Twelve Classic levels played with three stars: each loads at once when tapped.
    const GameUnderMouse game("level-drag");
    ASSERT_TRUE(game.ok) << "the game window did not appear";
    ASSERT_TRUE(Until([] {}, [&] { return SavedInt(game.dataDir, "currentLevelClassic") == 13; }, 30, 1.5));

    // Levels (bottom left of home); the list opens at its top, level 1 at the upper left.
    game.Mouse("click 1", At(290, 1820));
    Wait(1500);
    // From level 11's button (first column, third row) up by about three rows, held before it lifts.
    game.Mouse("mousedown 1", At(128, 974));
    for (int i = 1; i <= 15; ++i) {
        game.Mouse("", At(128, 974 - i * 45));
        Wait(20);
    }
    Wait(400);
    Shell("xdotool mouseup 1");
    Wait(500);
    // Where level 1 was, a locked level now sits: the tap loads nothing.
    game.Mouse("click 1", At(128, 518));
    Wait(1500);
    EXPECT_EQ(SavedInt(game.dataDir, "currentLevelClassic"), 13)
        << "neither the drag nor the tap after it loaded a level";

    // The wheel, turned away from the player, scrolls back to the top: level 1 is there again.
    const bool back = Until(
        [&] {
            game.Mouse("click --repeat 12 --delay 30 4", At(540, 1100));
            Wait(500);
            game.Mouse("click 1", At(128, 518));
        },
        [&] { return SavedInt(game.dataDir, "currentLevelClassic") == 1; }, 30, 1.5);
    EXPECT_TRUE(back) << "the wheel did not bring level 1 back under the pointer";
}

} // namespace
