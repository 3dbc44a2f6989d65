// The game in a real window under a virtual display, played with the
// keyboard alone through real key events: the arrows play the first level,
// Tab and Return take the finish screen's next button, then home's store
// button, Esc comes back from the store and, on home, asks before the game
// closes. Where the focus went is read from the game's log, what was played
// from the saves.
#include "RealWindow.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct KeyboardGame {
    fs::path dataDir = fs::temp_directory_path() / ("kerf-keyboard-" + std::to_string(::getpid()));
    fs::path log = dataDir / "window.log";
    std::string pid, window;

    KeyboardGame() {
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        pid = Shell(KerfBinary() + " --size 450x800 --data-dir " + ShellQuote(dataDir) + " >/dev/null 2>" +
                    ShellQuote(log) + " & echo $!");
        pid = pid.substr(0, pid.find('\n'));
        const std::string found = Shell("xdotool search --sync --onlyvisible --pid " + pid + " | head -1");
        window = found.substr(0, found.find('\n'));
    }
    ~KeyboardGame() {
        if (!pid.empty()) Shell("kill " + pid + " 2>/dev/null");
        fs::remove_all(dataDir);
    }
    void Key(const std::string& keys) const { Shell("xdotool key --window " + window + " " + keys); }
    std::string Log() const {
        std::ifstream in(log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // How often the log says the focus came to that control.
    std::size_t FocusCount(const std::string& control) const {
        const std::string line = "Focus on \"" + control + "\"";
        const std::string text = Log();
        std::size_t n = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    }
    // Presses Tab until the focus comes to the control (once more than it had).
    bool TabTo(const std::string& control) const {
        const std::size_t before = FocusCount(control);
        return Until([&] { Key("Tab"); }, [&] { return FocusCount(control) > before; }, 30, 0.3);
    }
    bool Running() const { return !Shell("kill -0 " + pid + " 2>/dev/null && echo alive").empty(); }
};

TEST(KeyboardWindow, TheKeysAlonePlayALevelTakeTheNextButtonVisitTheStoreAndCloseTheGame) {
    RUN_WITH_A_DISPLAY();
    if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    KeyboardGame game;
    ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
    ASSERT_TRUE(Until([] {}, [&] { return game.Log().find("First frame shown") != std::string::npos; }, 40));

    // The first level is one swipe right.
    ASSERT_TRUE(Until([&] { game.Key("Right"); },
                      [&] { return SavedInt(game.dataDir, "lastFinishedLevelClassic") == 1; }, 40))
        << "the arrow did not play the level";
    // The next button unlocks a moment after the finish screen shows; until then Tab passes it by.
    ASSERT_TRUE(game.TabTo("Next Button")) << game.Log();
    game.Key("Return");
    ASSERT_TRUE(Until([] {}, [&] { return SavedInt(game.dataDir, "currentLevelClassic") == 2; }, 20))
        << "Return did not press the next button";

    // Home again: the arrows would swipe, Tab brings the focus out.
    ASSERT_TRUE(game.TabTo("Store Button")) << game.Log();
    game.Key("Return");
    ASSERT_TRUE(Until([] {}, [&] { return game.FocusCount("Back Button") > 0; }, 20))
        << "the focus did not come onto the store's back button:\n"
        << game.Log();
    // Esc leaves the store for home, where Tab finds home's own store button again.
    game.Key("Escape");
    ASSERT_TRUE(game.TabTo("Store Button")) << "Esc did not come back home:\n" << game.Log();
    // Over the board the first Esc puts the focus away; the second asks before the game closes.
    game.Key("Escape");
    ASSERT_TRUE(Until([] {}, [&] { return game.Log().find("Focus put away") != std::string::npos; }, 20))
        << game.Log();
    game.Key("Escape");
    ASSERT_TRUE(game.TabTo("Quit Button")) << game.Log();
    EXPECT_TRUE(game.Running()) << "Esc asked before closing";
    game.Key("Return");
    EXPECT_TRUE(Until([] {}, [&] { return !game.Running(); }, 20))
        << "the quit button did not close the game";
}

} // namespace
