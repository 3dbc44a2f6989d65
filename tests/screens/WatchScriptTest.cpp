// "Watch" through `kerf script`: a finished level's best solution, or the
// player's own best finish, played on the board from the finish screen or
// the level select, and nothing the game keeps moves while it plays.
#include "ClassicScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using nlohmann::json;
using namespace classic_script;

namespace {

// Levels 1 to `last` of Classic finished in a fresh data folder.
std::string FinishedUpTo(int last) {
    const std::string dir = FreshDataDir();
    FinishClassic(dir, 1, last);
    return dir;
}

std::string CopyOf(const std::string& dir) {
    const std::string copy = FreshDataDir();
    std::filesystem::copy(dir, copy, std::filesystem::copy_options::recursive);
    return copy;
}

json Prefs(const std::string& dir) {
    return Kerf("prefs --data-dir " + ShellQuote(dir)).Json();
}

// Every event the game has reported, in every log, without the time it was
// reported at.
std::vector<std::string> Events(const std::string& dir) {
    std::vector<std::string> lines;
    for (const char* log : {"app-events.jsonl", "progress-events.jsonl"}) {
        std::ifstream in(dir + "/events/" + log);
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line);
            event.erase("t");
            lines.push_back(std::string(log) + ": " + event.dump());
        }
    }
    return lines;
}

std::string Lines(const std::string& swipes) {
    std::string lines;
    for (char c : swipes)
        lines += std::string("swipe ") + c + "\n";
    return lines;
}

// Classic 5 in five moves: the first swipe moves nothing, then a detour up
// and back down before the best path's last three.
constexpr const char* kOwnFinish = "RUDRUR";

const char* kWatch = "UI Canvas/LevelFinished/Main/Watch Button";
const char* kBest = "UI Canvas/Watch/Chooser/Card/Best Button";
const char* kOwn = "UI Canvas/Watch/Chooser/Card/Own Button";
const char* kStop = "UI Canvas/Watch/Playing/Stop Button";

} // namespace

// The same finish twice, once watched over and over from its finish screen
// and once left alone: the saves, the crystals and coupons and every event
// reported are the same; the watched board is played on screen meanwhile.
// A watch stopped at its start leaves a board behind the finish screen that
// the player's swipes may win again: that pays nothing either.
TEST(WatchScriptTest, WatchingFromTheFinishScreenChangesNothingTheGameKeeps) {
    const std::string alone = FinishedUpTo(4);
    const std::string watched = CopyOf(alone);
    const std::string finish = Lines(kOwnFinish) + "wait 3\ndump\n";
    const std::string best = ClassicFile(5)["solution"].get<std::string>();
    const CommandRun plain = Script(finish + "wait 40\n" + Lines(best) + "wait 3\ndump\n", alone);
    const CommandRun run = Script(finish + "tap " + kWatch + "\ndump\ntap " + kOwn +
                                      "\nframes 30\ndump\nwait 20\ndump\n"
                                      "tap " +
                                      kWatch + "\ntap " + kBest + "\nwait 1\ndump\ntap " + kStop +
                                      "\ndump\n" + Lines(best) + "wait 3\ndump\n",
                                  watched);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto p = Dumps(plain);
    const auto w = Dumps(run);
    ASSERT_EQ(p.size(), 2u) << plain.err;
    ASSERT_EQ(w.size(), 7u) << run.err;

    EXPECT_EQ(w[0]["state"], "LevelFinished");
    EXPECT_EQ(w[1]["labels"]["UI Canvas/Watch/Chooser/Card/Title"], "WATCH LEVEL 5");
    EXPECT_TRUE(w[1]["buttons"].contains(kOwn)) << "the player's own finish is kept to watch";
    EXPECT_EQ(w[2]["watch"], json({{"playing", "own"}, {"swipes", kOwnFinish}, {"played", 0}}));
    EXPECT_EQ(w[2]["state"], "LevelFinished") << "no state changes for the watch";
    EXPECT_FALSE(w[2]["buttons"].contains("UI Canvas/LevelFinished/Main/Next Button"))
        << "the board is shown";
    EXPECT_EQ(w[3]["watch"], nullptr) << "the solution has played out";
    EXPECT_TRUE(w[3]["buttons"].contains("UI Canvas/LevelFinished/Main/Next Button"));
    EXPECT_EQ(w[4]["watch"]["playing"], "best");
    EXPECT_EQ(w[4]["watch"]["swipes"], best);
    EXPECT_EQ(w[5]["watch"], nullptr);
    for (const char* field : {"crystals", "coupons", "level", "mode", "state"})
        EXPECT_EQ(w.back()[field], p.back()[field]) << field;
    EXPECT_EQ(Prefs(watched), Prefs(alone));
    EXPECT_EQ(Events(watched), Events(alone));
}

// From the level select, a finished level's button offers its best; the
// level plays over where the select was, the player's swipes are held
// meanwhile, and the select comes back over the level the player was on.
TEST(WatchScriptTest, WatchingFromTheLevelSelectBringsBackTheSelectAndTheLevelBehindIt) {
    const std::string dir = FinishedUpTo(5);
    const std::string alone = CopyOf(dir);
    const std::string levels = "UI Canvas/Level Select/Level List/Levels/";
    const CommandRun run =
        Script("tap UI Canvas/Home/Body/Levels Button\ndump\ntap " + levels + "Level Button[5]/Watch\ntap " +
                   kBest + "\nframes 30\ndump\nswipe L\nswipe U\nwait 20\ndump\nback\ndump\n",
               dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto d = Dumps(run);
    ASSERT_EQ(d.size(), 4u) << run.err;
    EXPECT_TRUE(d[0]["buttons"].contains(levels + "Level Button[5]/Watch"));
    EXPECT_FALSE(d[0]["buttons"].contains(levels + "Level Button[6]/Watch")) << "level 6 is not finished yet";
    EXPECT_EQ(d[1]["watch"]["swipes"], ClassicFile(5)["solution"]);
    EXPECT_EQ(d[1]["state"], "LevelSelect");
    EXPECT_EQ(d[2]["watch"], nullptr);
    EXPECT_EQ(d[2]["state"], "LevelSelect");
    EXPECT_EQ(d[3]["state"], "Home");
    EXPECT_EQ(d[3]["level"], 6);
    EXPECT_EQ(d[3]["undo"], 0)
        << "level 6 is back at its start, untouched by the swipes made during the watch";
    ASSERT_EQ(Script("tap UI Canvas/Home/Body/Levels Button\nwait 20\nback\ndump\n", alone).exitCode, 0);
    EXPECT_EQ(Prefs(dir), Prefs(alone)) << "as if the level select had only been looked at";
    EXPECT_EQ(Events(dir), Events(alone));
}
