// The home screen's own controls clicked with real mouse events in the
// window under a virtual display: the level select opens from home, a
// finished level's button loads it behind home, and the turn-limit mode's
// button (open after ten Classic levels) switches mode. The choices are
// read back from the save. Esc leaves the level select for home, and on
// home asks before the game closes.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(HomeClicks, TheLevelSelectAndTheModeButtonsAnswerRealClicks) {
    RUN_WITH_A_DISPLAY();
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    const GameUnderMouse game("home-clicks");
    ASSERT_TRUE(game.ok) << "the game window did not appear";
    const auto click = [&](const std::string& at) { game.Mouse("click 1", at); };
    ASSERT_TRUE(Until([] {}, [&] { return SavedInt(game.dataDir, "currentLevelClassic") == 13; }, 30, 1.5))
        << "home did not open on the first unfinished level";

    // Levels (bottom left of home), then the first level's button (top left of the grid).
    const bool selected = Until(
        [&] {
            click(At(290, 1820));
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            click(At(128, 518));
        },
        [&] { return SavedInt(game.dataDir, "currentLevelClassic") == 1; }, 40, 1.5);
    EXPECT_TRUE(selected) << "the level select did not load level 1";

    // The level select again, left by Esc: its own back, so home's mode buttons answer next.
    click(At(290, 1820));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Shell("xdotool key --window " + game.window + " Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(game.Quit()) << "Esc on the level select goes back, it does not close the game";

    // The turn-limit mode's button, in the middle of the mode panel.
    const bool switched =
        Until([&] { click(At(540, 1575)); },
              [&] { return SavedInt(game.dataDir, "currentLevelSwipeLimit") == 1; }, 30, 1.5);
    EXPECT_TRUE(switched) << "the turn-limit button did not switch mode";

    // Esc on home asks first; Esc on the question stays; Esc and the quit button close the game.
    const auto esc = [&] { Shell("xdotool key --window " + game.window + " Escape"); };
    esc();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(game.Quit()) << "Esc on home asks before it closes the game";
    esc();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(game.Quit());
    esc();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The quit button, left on the question's card; it is there only if Esc closed the question before.
    click(At(350, 1090));
    EXPECT_TRUE(Until([] {}, [&] { return game.Quit(); }, 20, 1.5)) << "the quit button closes the game";
}

} // namespace
