// The in-level hint through `kerf script`: the `hint` line taps its control
// and waits for the search, an advert or a bought skip pays, and the dump's
// "hint" is the swipe the hand shows.
#include "ClassicScript.h"

#include <gtest/gtest.h>

using nlohmann::json;
using namespace classic_script;

namespace {

const char* kHintButton = "UI Canvas/Ingame/Hint/Hint Button";
const char* kMessage = "UI Canvas/Ingame/Hint/Hint Message/Text";

} // namespace

// From every board on a level's recorded fewest-moves path that the
// in-level screen shows (from the first swipe on), the hint shown in the
// game, played, and then the solver's answer win in the optimum: the hint
// leaves one move fewer. Before the advert is watched no hint is shown.
TEST(HintScriptTest, FromEveryBoardOnTheBestPathTheHintLeavesOneMoveFewer) {
    const std::string dataDir = FreshDataDir();
    int finished = 0;
    for (int level : {5, 12, 20, 30}) {
        FinishClassic(dataDir, finished + 1, level - 1);
        finished = level;
        SCOPED_TRACE("Classic " + std::to_string(level));
        const json file = ClassicFile(level);
        const std::string solution = file["solution"].get<std::string>();
        const int optimum = file["optimum"].get<int>();
        std::string script;
        for (std::size_t k = 1; k < solution.size(); ++k)
            script += std::string("swipe ") + solution[k - 1] + "\nhint\ndump\nad reward\ndump\n";
        script += std::string("swipe ") + solution.back() + "\nwait 3\n";
        const CommandRun run = Script(script, dataDir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto dumps = Dumps(run);
        ASSERT_EQ(dumps.size(), 2 * (solution.size() - 1)) << run.err;
        for (std::size_t k = 1; k < solution.size(); ++k) {
            const json& asked = dumps[2 * (k - 1)];
            const json& paid = dumps[2 * (k - 1) + 1];
            const std::string played = solution.substr(0, k);
            SCOPED_TRACE("after " + played);
            EXPECT_EQ(asked["ad"]["showing"], "rewarded:rewarded_hint");
            EXPECT_EQ(asked["hint"], nullptr) << "nothing is shown before the advert pays";
            ASSERT_TRUE(paid["hint"].is_string()) << paid.dump();
            const CommandRun after = Kerf("hint " + ShellQuote(ClassicPath(level)) + " --swipes " + played +
                                          paid["hint"].get<std::string>() + " --workers 2");
            ASSERT_EQ(after.exitCode, 0) << after.err;
            const json rest = after.Json();
            const int left = rest["status"] == "complete" ? 0 : rest["movesLeft"].get<int>();
            EXPECT_EQ(rest["moves"].get<int>() + left, optimum) << rest.dump();
        }
    }
}

// The advert closed early pays nothing and shows nothing; a bought skip
// pays at once, with no advert, and is spent; the hand goes at the next swipe.
TEST(HintScriptTest, AnAdvertClosedEarlyShowsNothingAndABoughtSkipPaysAtOnce) {
    const std::string dataDir = FreshDataDir();
    FinishClassic(dataDir, 1, 4);
    const CommandRun run = Script("swipe D\nhint\nad close\nwait 1\ndump\n"
                                  "purchase skips_3\ntap IAP Manager/Purchase Dialog/Result/Card/OK Button\n"
                                  "hint\ndump\nswipe R\ndump\n",
                                  dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.err;
    EXPECT_EQ(dumps[0]["hint"], nullptr);
    EXPECT_EQ(dumps[0]["ad"]["showing"], nullptr);
    EXPECT_EQ(dumps[1]["hint"], "R") << "Classic 5 after D: right, up, right";
    EXPECT_EQ(dumps[1]["ad"]["showing"], nullptr);
    EXPECT_EQ(dumps[2]["hint"], nullptr);
    const CommandRun prefs = Kerf("prefs --data-dir " + ShellQuote(dataDir));
    EXPECT_EQ(prefs.Json()["skipsCount"], 2);
}

// Right, up and left leave Classic 5's brick where no win is left: the hint
// says so, asks for no advert, and its restart puts the level back.
TEST(HintScriptTest, ABoardWithNoWinLeftSaysSoForNothingAndOffersARestart) {
    const std::string dataDir = FreshDataDir();
    FinishClassic(dataDir, 1, 4);
    const CommandRun run = Script("swipe R\nswipe U\nswipe L\nhint\ndump\n"
                                  "tap UI Canvas/Ingame/Hint/Hint Message/Restart Button\ndump\n",
                                  dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u) << run.err;
    EXPECT_EQ(dumps[0]["hint"], nullptr);
    EXPECT_EQ(dumps[0]["ad"]["showing"], nullptr);
    EXPECT_EQ(dumps[0]["labels"][kMessage], "No way to win is left from here");
    EXPECT_TRUE(dumps[0]["buttons"].contains("UI Canvas/Ingame/Hint/Hint Message/Restart Button"));
    EXPECT_EQ(dumps[1]["state"], "Home");
    EXPECT_EQ(dumps[1]["level"], 5);
    EXPECT_FALSE(dumps[1]["labels"].contains(kMessage));
}

// Where no advert can be had the control is gone, and the line says so.
TEST(HintScriptTest, WithNoAdvertToPayTheControlIsHidden) {
    const std::string dataDir = FreshDataDir();
    FinishClassic(dataDir, 1, 4);
    const CommandRun run =
        Script("swipe D\ndump\nad-network unavailable\nframes 2\ndump\nhint\ndump\n", dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.err;
    EXPECT_TRUE(dumps[0]["buttons"].contains(kHintButton));
    EXPECT_FALSE(dumps[1]["buttons"].contains(kHintButton));
    EXPECT_NE(run.err.find("hint: the hint control is not on screen"), std::string::npos) << run.err;
    EXPECT_EQ(dumps[2]["ad"]["showing"], nullptr);
}

// Turn Limit's first level allows five turns and is won in four: after a
// first swipe left its best takes five more, past the turns left, so no win
// is left; after a first swipe down three more do, and the hint is offered.
TEST(HintScriptTest, WhereTurnsAreCountedAWinPastTheTurnsLeftIsNoWin) {
    const std::string dataDir = FreshDataDir();
    FinishClassic(dataDir, 1, 10);
    const std::string open = "tap UI Canvas/Home/Body/Modes/Turn Limit Slot/Turn Limit Button\n";
    const CommandRun late = Script(open + "swipe L\nhint\ndump\n", dataDir);
    const CommandRun inTime = Script(open + "swipe D\nhint\ndump\n", dataDir);
    for (const CommandRun* run : {&late, &inTime})
        ASSERT_EQ(run->exitCode, 0) << run->err;
    const json a = Dumps(late).back(), b = Dumps(inTime).back();
    EXPECT_EQ(a["mode"], "SwipeLimit");
    EXPECT_EQ(a["labels"][kMessage], "No way to win is left from here");
    EXPECT_EQ(a["ad"]["showing"], nullptr);
    EXPECT_EQ(b["ad"]["showing"], "rewarded:rewarded_hint");
    EXPECT_FALSE(b["labels"].contains(kMessage));
}
