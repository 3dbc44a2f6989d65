// The window command's --mode NAME --level N: the game starts on that level
// of that mode (through the first scene, as a player's choice would), and a
// mode name the game does not have is a usage error.
#include "../support/Shell.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

ShellRun Shell(const std::string& cmd) {
    return RunShell(cmd + " 2>&1");
}

TEST(WindowMode, StartsOnTheNamedLevelOfTheNamedMode) {
    RUN_WITH_A_DISPLAY();
    struct Case {
        const char* args;
        const char* key;
        int level;
    };
    for (const Case& c : {Case{"--mode SwipeLimit --level 3", "currentLevelSwipeLimit", 3},
                          Case{"--mode ButtonsAndBoosters", "currentLevelButtonsAndBoosters", 1},
                          Case{"--level 7", "currentLevelClassic", 7},
                          Case{"--mode BonusTimeLimit --level 0", "currentLevelBonusTimeLimit", 0}}) {
        SCOPED_TRACE(c.args);
        const fs::path data = fs::temp_directory_path() / ("kerf-window-mode-" + std::to_string(::getpid()));
        fs::remove_all(data);
        const ShellRun game =
            Shell(KerfBinary() + " " + c.args + " --frames 20 --data-dir " + ShellQuote(data));
        ASSERT_EQ(game.code, 0) << game.out;
        const ShellRun prefs = Shell(KerfBinary() + " prefs --data-dir " + ShellQuote(data));
        const nlohmann::json saved = nlohmann::json::parse(prefs.out, nullptr, false);
        ASSERT_TRUE(saved.is_object()) << prefs.out;
        EXPECT_EQ(saved.value(c.key, -1), c.level) << prefs.out;
        fs::remove_all(data);
    }
}

// Scripted swipes play on the named level, not on the start-up's level that
// it replaces: the named level's own solution wins it.
TEST(WindowMode, ScriptedSwipesPlayTheNamedLevel) {
    RUN_WITH_A_DISPLAY();
    std::ifstream in(std::string(KERF_CONTENT_DIR) + "/levels/SwipeLimit/003.json");
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, true, true);
    const fs::path data =
        fs::temp_directory_path() / ("kerf-window-mode-swipes-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const ShellRun game =
        Shell(KerfBinary() + " --mode SwipeLimit --level 3 --swipes " + level["solution"].get<std::string>() +
              " --frames 900 --data-dir " + ShellQuote(data));
    ASSERT_EQ(game.code, 0) << game.out;
    const ShellRun prefs = Shell(KerfBinary() + " prefs --data-dir " + ShellQuote(data));
    const nlohmann::json saved = nlohmann::json::parse(prefs.out, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << prefs.out;
    EXPECT_EQ(saved.value("lastFinishedLevelSwipeLimit", -1), 3) << prefs.out;
    fs::remove_all(data);
}

TEST(WindowMode, AnUnknownModeIsAUsageError) {
    const ShellRun r = Shell("env -u DISPLAY " + KerfBinary() + " --mode Puzzle --level 2");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("no game mode is called \"Puzzle\""), std::string::npos) << r.out;
}

} // namespace
