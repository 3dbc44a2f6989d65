// `kerf script` end to end: the first scene played from a script, what
// `dump` reports, and how lines that cannot be run are refused.
#include "../board/KerfCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using ::testing::HasSubstr;

namespace {

// A fresh data folder per call, so no run sees another's saves.
std::string FreshDataDir() {
    // The process id and the counter together make the name unique among running tests; removing
    // the folder clears what an earlier process with the same id may have left.
    static int n = 0;
    const std::string dir =
        testing::TempDir() + "kerf_script_" + std::to_string(::getpid()) + "_" + std::to_string(++n);
    std::filesystem::remove_all(dir);
    return dir;
}

std::string WriteScript(const std::string& text) {
    static int n = 0;
    const std::string file =
        testing::TempDir() + "kerf_script_" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the command reads it.
    std::ofstream(file) << text;
    return file;
}

CommandRun Script(const std::string& text, const std::string& dataDir = FreshDataDir()) {
    return Kerf("script " + ShellQuote(WriteScript(text)) + " --data-dir " + ShellQuote(dataDir));
}

// Reads one JSON value per line of standard output. Any other text there makes the parser throw
// and fails the test, so this also checks that messages stay out of the output.
std::vector<nlohmann::json> Dumps(const CommandRun& run) {
    std::vector<nlohmann::json> out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// The swipes that solve a shipped level, as script lines, read from its
// level file so the tests follow the packs when they are rebuilt.
std::string SolutionLines(const char* pack, int level) {
    // The level number is padded to three digits: level 1 of Classic gives
    // /levels/Classic/001.json.
    char file[96];
    std::snprintf(file, sizeof file, "/levels/%s/%03d.json", pack, level);
    std::ifstream in(std::string(KERF_CONTENT_DIR) + file);
    // Parses without exceptions and allows comments. A missing or broken file gives a value that
    // is not an object, so the lines stay empty and the check below names the file. A solution of
    // "RU" would become two lines, swipe R and swipe U.
    const nlohmann::json levelFile = nlohmann::json::parse(in, nullptr, false, true);
    std::string lines;
    if (levelFile.is_object() && levelFile.contains("solution"))
        for (char c : levelFile["solution"].get<std::string>())
            lines += std::string("swipe ") + c + "\n";
    EXPECT_FALSE(lines.empty()) << file << " records no solution";
    return lines;
}

} // namespace

TEST(ScriptTest, TheFirstSceneShowsHomeOverTheFirstLevelAndTheFirstSwipeLeavesIt) {
    // The script also holds a comment line, a blank line and a comment after an action, which the
    // runner has to pass over.
    const CommandRun run = Script("# the first level, cleared by its solution\n"
                                  "dump\n"
                                  "\n" +
                                  SolutionLines("Classic", 1) + "dump   # the finish screen\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    const nlohmann::json& home = dumps[0];
    EXPECT_EQ(home["state"], "Home");
    EXPECT_EQ(home["level"], 1);
    EXPECT_EQ(home["mode"], "Classic");
    EXPECT_EQ(home["crystals"], 0);
    EXPECT_EQ(home["coupons"], 0);
    EXPECT_EQ(home["overlays"], nlohmann::json::array());
    EXPECT_TRUE(home["labels"].is_object());
    EXPECT_TRUE(home["buttons"].is_object());
    // Field order is part of the format.
    EXPECT_EQ(run.out.rfind("{\"state\":", 0), 0u);
    // Order is checked on the raw text, because the parsed objects keep their keys sorted. A find
    // gives the first match, so these positions belong to the first dump.
    EXPECT_LT(run.out.find("\"state\""), run.out.find("\"level\""));
    EXPECT_LT(run.out.find("\"coupons\""), run.out.find("\"overlays\""));
    EXPECT_LT(run.out.find("\"labels\""), run.out.find("\"buttons\""));

    const nlohmann::json& finished = dumps[1];
    EXPECT_EQ(finished["state"], "LevelFinished");
    EXPECT_EQ(finished["level"], 1);
    // The home dump showed 0 crystals, so these were earned by finishing the level.
    EXPECT_GT(finished["crystals"].get<int>(), 0);
}

// Keys by the names the window gives them, a pad's with their space, and Shift+Tab by a trailing "shift".
TEST(ScriptTest, KeysMoveTheFocusThatTheDumpNames) {
    const CommandRun run = Script("frames 5\ndump\nkey Tab\nframes 2\ndump\nkey Pad RB\nframes 2\ndump\n"
                                  "key Tab shift\nframes 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 4u) << run.out;
    EXPECT_EQ(dumps[0]["focus"], nullptr) << "no focus until a key asks for it";
    EXPECT_EQ(dumps[1]["focus"], "Settings");
    EXPECT_EQ(dumps[2]["focus"], "Shop Button");
    EXPECT_EQ(dumps[3]["focus"], "Settings");
    EXPECT_EQ(Script("key\n").exitCode, 2);
}

TEST(ScriptTest, StandardInputIsReadWhenTheFileIsADash) {
    const std::string dataDir = FreshDataDir();
    const CommandRun run = Kerf("script - --data-dir " + ShellQuote(dataDir) + " < " +
                                ShellQuote(WriteScript("frames 2\ndump\n")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Dumps(run).size(), 1u);
}

TEST(ScriptTest, AMalformedLineStopsTheRunBeforeAnythingPlaysWithItsNumberAndReason) {
    struct Case {
        std::string line;
        std::string reason;
    };
    const Case cases[] = {
        {"swipe Q", "swipe takes one of U, R, D, L"},
        {"swipe", "swipe takes one of U, R, D, L"},
        {"swipe U R", "swipe takes one of U, R, D, L"},
        {"tap", "tap needs the path"},
        {"wait", "wait takes a number of seconds"},
        {"wait -1", "wait takes a number of seconds"},
        {"wait soon", "wait takes a number of seconds"},
        {"frames 1.5", "frames takes a whole number"},
        {"frames -3", "frames takes a whole number"},
        {"dump all", "dump takes nothing"},
        {"jump 3", "unknown action \"jump\""},
        // Numbers that a looser check let through, to fail only when the line was played.
        {"wait 1e-310", "wait takes a number of seconds"},
        {"wait 1e3", "wait takes a number of seconds"},
        {"wait nan", "wait takes a number of seconds"},
        {"store tab -", "store takes open, close, tab N or page N"},
        {"store page --", "store takes open, close, tab N or page N"},
        {"store page 9-9", "store takes open, close, tab N or page N"},
        // What the line holds is quoted short and escaped, never echoed as it came.
        {"\x1b]0;owned\x07jump now", "unknown action \"\\x1B]0;owned\\x07jump\""},
        {std::string(4000, 'x') + " 1", "unknown action \"" + std::string(40, 'x') + "\"... (4000 bytes)"},
        {"swipe " + std::string(5000, 'U'), "longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Line 4 after a comment, a blank line and a good line.
        const CommandRun run = Script(std::string("# a comment\n\ndump\n") + c.line + "\ndump\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr("line 4: "));
        EXPECT_THAT(run.err, HasSubstr(c.reason));
        EXPECT_EQ(run.out, "") << "nothing is played from a script with a bad line";
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "no escape sequence reaches the terminal";
        EXPECT_LT(run.err.size(), 300u) << "the message quotes the line, it does not repeat it";
    }
}

TEST(ScriptTest, ATapOnNothingSaysSoAndTheScriptGoesOn) {
    const CommandRun run = Script("tap UI Canvas/No Such Screen/Button\ndump\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.err, HasSubstr("tap \"UI Canvas/No Such Screen/Button\": there is no such object"));
    EXPECT_EQ(Dumps(run).size(), 1u);
}

TEST(ScriptTest, BadArgumentsAndUnreadableFilesExitTwo) {
    const std::string folder = FreshDataDir();
    std::filesystem::create_directories(folder);
    struct Case {
        std::string args;
        std::string says;
        std::string before = ""; // what feeds standard input, through a pipe
    };
    const Case cases[] = {
        {"script", "script needs a FILE"},
        {"script a.txt b.txt", "one FILE only"},
        {"script a.txt --speed 3", "unknown argument"},
        {"script /no/such/script.txt", "/no/such/script.txt: cannot be read: No such file or directory"},
        {"script " + ShellQuote(folder), "a folder, not a script"},
        // A line without end is refused at the limit, not read until memory runs out.
        {"script - < /dev/zero", "stdin: line 1: longer than 4096 bytes"},
        // Nor is an endless stream of blank lines read for ever.
        {"script -", "stdin: line 1000001: a script holds at most 1000000 lines", "yes '' | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandRun run = Kerf(c.args, c.before);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr("kerf script: "));
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_EQ(run.out, "");
    }
}

TEST(ScriptTest, TheNextLevelButtonRefusesTapsUntilItsLockEndsThenPlaysTheNextLevelBehindHome) {
    const CommandRun run =
        Script(SolutionLines("Classic", 1) + "tap UI Canvas/LevelFinished/Main/Next Button\n"
                                             "dump\n"
                                             "wait 2.5\n"
                                             "tap UI Canvas/LevelFinished/Main/Next Button\n"
                                             "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Next Button\": not interactable, nothing happens"));
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["state"], "LevelFinished");
    EXPECT_EQ(dumps[0]["buttons"]["UI Canvas/LevelFinished/Main/Next Button"],
              (nlohmann::json{{"text", "NEXT"}, {"interactable", false}}));
    EXPECT_EQ(dumps[1]["state"], "Home");
    EXPECT_EQ(dumps[1]["level"], 2);
    EXPECT_FALSE(dumps[1]["buttons"].contains("UI Canvas/LevelFinished/Main/Next Button"))
        << "hidden with its screen";
}

// The first five Classic levels, each solved with the solution its level file
// records, each left through its finish screen's next button.
TEST(ScriptTest, LevelsFollowOneAnotherThroughTheFinishScreenAndTheFifthShowsTheStatistics) {
    std::string script;
    for (int level = 1; level <= 5; ++level) {
        char file[64];
        std::snprintf(file, sizeof file, "/levels/Classic/%03d.json", level);
        std::ifstream in(std::string(KERF_CONTENT_DIR) + file);
        // Unlike SolutionLines, this parse throws on a missing or broken file, so the test fails
        // at once at the level concerned.
        const nlohmann::json levelFile = nlohmann::json::parse(in, nullptr, true, true);
        ASSERT_TRUE(levelFile.contains("solution")) << file;
        for (char c : levelFile["solution"].get<std::string>())
            script += std::string("swipe ") + c + "\n";
        script += "dump\n";
        // No tap after the fifth level, so the script ends on its finish screen and each of the
        // five dumps shows the level just won.
        if (level < 5) script += "wait 2.5\ntap UI Canvas/LevelFinished/Main/Next Button\n";
    }
    const CommandRun run = Script(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "every next button was ready when tapped";
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dumps[static_cast<std::size_t>(i)]["state"], "LevelFinished") << "level " << i + 1;
        EXPECT_EQ(dumps[static_cast<std::size_t>(i)]["level"], i + 1);
        // The statistics label must be there at index 4, the fifth level, and absent from the four
        // finish screens before it.
        EXPECT_EQ(
            dumps[static_cast<std::size_t>(i)]["labels"].contains("UI Canvas/LevelFinished/Main/Statistics"),
            i == 4)
            << "level " << i + 1;
    }
    // The crystals add up from level to level, so the total after the fifth must exceed that after
    // the first.
    EXPECT_GT(dumps[4]["crystals"].get<int>(), dumps[0]["crystals"].get<int>());
}

// Ten Classic levels won (by the simulator, into the same saves) unlock the
// turn-limit mode; played from home by taps, its first level run out of
// turns shows the try-again overlay, swipes on the overlay do not reach the
// board behind it, and the continue offer's advert, watched to the end,
// gives three more turns on the same board.
TEST(ScriptTest, ATurnLimitLevelRunOutOfTurnsContinuesWithThreeMoreAfterTheAdvert) {
    const std::string dataDir = FreshDataDir();
    for (int level = 1; level <= 10; ++level) {
        char file[64];
        std::snprintf(file, sizeof file, "/levels/Classic/%03d.json", level);
        std::ifstream in(std::string(KERF_CONTENT_DIR) + file);
        const nlohmann::json levelFile = nlohmann::json::parse(in, nullptr, true, true);
        const CommandRun sim =
            Kerf("sim --mode Classic --level " + std::to_string(level) + " --swipes " +
                 levelFile["solution"].get<std::string>() + " --data-dir " + ShellQuote(dataDir));
        ASSERT_EQ(sim.Json()["status"], "complete") << file;
    }
    const CommandRun levels = Kerf("levels --json --no-optimum");
    const int limit = levels.Json()["SwipeLimit"][0]["value"].get<int>();
    ASSERT_GT(limit, 0);

    std::string script = "tap UI Canvas/Home/Body/Modes/Turn Limit Slot/Turn Limit Button\ndump\n";
    for (int i = 0; i < limit; ++i)
        script += i % 2 ? "swipe R\n" : "swipe L\n";
    script += "dump\n"
              "swipe U\nswipe D\n"
              "wait 2.5\n"
              "tap UI Canvas/TryAgain/More Turns Button\n"
              "ad reward\n"
              "dump\n";
    const CommandRun run = Script(script, dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.err;
    const char* turns = "UI Canvas/Ingame/Swipe Limit Panel/Swipes Count";
    EXPECT_EQ(dumps[0]["state"], "Home");
    EXPECT_EQ(dumps[0]["mode"], "SwipeLimit");
    EXPECT_EQ(dumps[1]["state"], "Ingame");
    EXPECT_EQ(dumps[1]["overlays"], nlohmann::json::array({"tryAgain"}));
    EXPECT_EQ(dumps[1]["labels"][turns], "0");
    EXPECT_TRUE(dumps[1]["buttons"].contains("UI Canvas/TryAgain/More Turns Button"));
    EXPECT_EQ(dumps[2]["overlays"], nlohmann::json::array());
    EXPECT_EQ(dumps[2]["labels"][turns], "3");
    EXPECT_EQ(dumps[2]["state"], "Ingame");
}

// The in-level skip control shows after a while; its advert, watched to the
// end, has the board finish the level by itself, and a dump right after it
// reports the finished level.
TEST(ScriptTest, TheSkipControlsAdvertFinishesTheLevelAndTheDumpWaitsForIt) {
    // Guards against an empty pass: if every first swipe were skipped by the continue below, no
    // expectation about the advert would have run.
    bool tried = false;
    // Which way a brick can move depends on the level's layout, so each direction is tried in a
    // run of its own, with fresh saves, until one leaves the level in play.
    for (const char* first : {"U", "D", "L", "R"}) {
        // The whole script is written before the first dump is known, so the wait, tap and advert
        // are played even when the swipe did not start the level. No wait stands between the
        // advert and the last dump, so the dump itself has to hold until the board is done.
        const CommandRun run = Script(std::string("swipe ") + first +
                                      "\ndump\nwait 16\ntap UI Canvas/Ingame/Skip Button\nad reward\ndump\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto dumps = Dumps(run);
        ASSERT_EQ(dumps.size(), 2u);
        // The rest of such a run says nothing about the skip control, and its error output is not
        // looked at.
        if (dumps[0]["state"] != "Ingame") continue; // no move, or the level already won
        tried = true;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(dumps[1]["state"], "LevelFinished");
        EXPECT_EQ(dumps[1]["level"], 1);
        break;
    }
    EXPECT_TRUE(tried) << "some first swipe moves a brick without winning the first level";
}

// Siblings that share a name (the level select's buttons, all made from one
// template) each have a path of their own: the name and its place among
// them. Every one is dumped, and each can be tapped.
TEST(ScriptTest, RepeatedChildrenHaveAPathEachSoEveryLevelButtonCanBeTapped) {
    const std::string levels = "UI Canvas/Level Select/Level List/Levels/";
    const CommandRun run = Script(SolutionLines("Classic", 1) +
                                  "wait 3\n"
                                  "tap UI Canvas/LevelFinished/Main/Next Button\n"
                                  "tap UI Canvas/Home/Body/Levels Button\n"
                                  "dump\n"
                                  "tap " +
                                  levels +
                                  "Level Button[1]\n"
                                  "dump\n"
                                  "tap UI Canvas/Home/Body/Levels Button\n"
                                  "tap " +
                                  levels +
                                  "Level Button[2]\n"
                                  "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("no such object"), std::string::npos) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    const nlohmann::json& select = dumps[0]["buttons"];
    int levelButtons = 0;
    for (const auto& [path, button] : select.items())
        if (path.rfind(levels + "Level Button[", 0) == 0) ++levelButtons;
    EXPECT_GT(levelButtons, 20) << "one entry per level, none hidden behind another";
    ASSERT_TRUE(select.contains(levels + "Level Button[7]"));
    EXPECT_EQ(select[levels + "Level Button[7]"]["text"], "7");
    EXPECT_TRUE(select.contains("UI Canvas/Level Select/Back Button"))
        << "a unique name keeps its plain path";
    EXPECT_EQ(dumps[0]["labels"]["UI Canvas/Level Select/Replay Notice"],
              "An advert plays before a 1- or 2-star level is replayed")
        << "the advert a replay starts is said before the tap";
    EXPECT_EQ(dumps[1]["state"], "Home");
    EXPECT_EQ(dumps[1]["level"], 1);
    EXPECT_EQ(dumps[2]["state"], "Home");
    EXPECT_EQ(dumps[2]["level"], 2);
}

TEST(ScriptTest, TheBackKeyAsksOnHomeAndQuitsOnlyThroughTheConfirm) {
    const CommandRun run = Script("back\n"
                                  "dump\n"
                                  "back\n"
                                  "dump\n"
                                  "back\n"
                                  "tap UI Canvas/Quit Confirm/Question/Card/Quit Button\n"
                                  "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    const std::string stay = "UI Canvas/Quit Confirm/Question/Card/Stay Button";
    EXPECT_TRUE(dumps[0]["buttons"].contains(stay));
    EXPECT_EQ(dumps[0]["labels"]["UI Canvas/Quit Confirm/Question/Card/Text"], "Leave Kerf now?");
    EXPECT_EQ(dumps[0]["quit"], false);
    EXPECT_FALSE(dumps[1]["buttons"].contains(stay)) << "back on the confirm stays";
    EXPECT_EQ(dumps[1]["state"], "Home");
    EXPECT_EQ(dumps[2]["quit"], true);
}

// Level 1 solved in its one move, level 2 likewise, level 3 in three moves
// where one would do (up and back down before the winning swipe right): the
// finish screens set the moves beside the best, the first says it was matched,
// and the level select marks only the levels solved in their fewest moves.
TEST(ScriptTest, TheFinishScreenSetsTheMovesBesideTheBestAndTheLevelSelectMarksTheLevelsSolvedAtIt) {
    const std::string finished = "UI Canvas/LevelFinished/Main/";
    const std::string levels = "UI Canvas/Level Select/Level List/Levels/";
    const std::string next = "wait 2.5\ntap UI Canvas/LevelFinished/Main/Next Button\n";
    const std::string dataDir = FreshDataDir();
    const CommandRun run = Script(
        SolutionLines("Classic", 1) + "dump\n" + next + SolutionLines("Classic", 2) + next +
            "swipe U\nswipe D\nswipe R\ndump\n" + next + "tap UI Canvas/Home/Body/Levels Button\ndump\n",
        dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;

    ASSERT_EQ(dumps[0]["state"], "LevelFinished");
    EXPECT_EQ(dumps[0]["labels"][finished + "Best"], "1 move · best is 1");
    EXPECT_EQ(dumps[0]["labels"][finished + "Compliment"], "AS FEW AS CAN BE!");

    ASSERT_EQ(dumps[1]["state"], "LevelFinished");
    EXPECT_EQ(dumps[1]["level"], 3);
    EXPECT_EQ(dumps[1]["labels"][finished + "Best"], "3 moves · best is 1");
    EXPECT_NE(dumps[1]["labels"][finished + "Compliment"], "AS FEW AS CAN BE!");

    const nlohmann::json& select = dumps[2]["labels"];
    EXPECT_EQ(select[levels + "Level Button[1]/Best"], "BEST");
    EXPECT_EQ(select[levels + "Level Button[2]/Best"], "BEST");
    EXPECT_FALSE(select.contains(levels + "Level Button[3]/Best")) << "three moves where one would do";
    EXPECT_FALSE(select.contains(levels + "Level Button[4]/Best")) << "not played yet";

    const CommandRun prefs = Kerf("prefs --data-dir " + ShellQuote(dataDir));
    ASSERT_EQ(prefs.exitCode, 0) << prefs.err;
    const nlohmann::json best = nlohmann::json::parse(prefs.Json()["bestmoves"].get<std::string>());
    EXPECT_EQ(best["3"], (nlohmann::json{{"moves", 3}, {"optimum", 1}}));
    EXPECT_EQ(best["1"], (nlohmann::json{{"moves", 1}, {"optimum", 1}}));
}

// A skipped level is finished by the board, not solved: it shows no best and
// keeps none.
TEST(ScriptTest, ASkippedLevelShowsAndKeepsNoBestMoves) {
    const std::string dataDir = FreshDataDir();
    const CommandRun run =
        Script("swipe U\nwait 16\ntap UI Canvas/Ingame/Skip Button\nad reward\ndump\n", dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 1u) << run.out;
    ASSERT_EQ(dumps[0]["state"], "LevelFinished") << run.err;
    EXPECT_FALSE(dumps[0]["labels"].contains("UI Canvas/LevelFinished/Main/Best"));
    const CommandRun prefs = Kerf("prefs --data-dir " + ShellQuote(dataDir));
    EXPECT_FALSE(prefs.Json().contains("bestmoves"));
}

// `undo` presses the in-level control and `dump` says how many steps are
// left; with none left the line changes nothing and says so.
TEST(ScriptTest, UndoStepsBackAndTheDumpCountsTheStepsLeft) {
    const std::string next = "wait 3\ntap UI Canvas/LevelFinished/Main/Next Button\nwait 1\n";
    const CommandRun run =
        Script(SolutionLines("Classic", 1) + next + SolutionLines("Classic", 2) + next +
               SolutionLines("Classic", 3) + next + "swipe L\nswipe U\ndump\nundo\ndump\nundo\nundo\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_EQ(dumps[0]["level"], 4);
    EXPECT_EQ(dumps[0]["undo"], 2);
    EXPECT_EQ(dumps[1]["undo"], 1);
    const std::string goal = "UI Canvas/Ingame/Classic Panel/Classic Goal";
    EXPECT_EQ(std::stoi(dumps[1]["labels"][goal].get<std::string>()),
              std::stoi(dumps[0]["labels"][goal].get<std::string>()) + 1)
        << "the move taken back is a move left again";
    EXPECT_EQ(dumps[2]["undo"], 0);
    EXPECT_THAT(run.err, HasSubstr("no move is left to take back"));
}

// A control under a screen laid over it is not one a player can press, so
// the dump leaves it out and a tap on it says where the press lands; the
// overlays name the rating prompt and the quit question while they are up.
TEST(ScriptTest, TheDumpNamesTheScreensLaidOverHomeAndLeavesOutTheControlsTheyCover) {
    const std::string levels = "UI Canvas/Home/Body/Levels Button";
    const CommandRun run = Script(SolutionLines("Classic", 1) +
                                  "wait 101   # long enough a game for the rating prompt\n"
                                  "tap UI Canvas/LevelFinished/Main/Next Button\n"
                                  "ad close\n"
                                  "wait 2\n"
                                  "dump\n"
                                  "tap " +
                                  levels +
                                  "\n"
                                  "tap UI Canvas/Rate Us/Prompt/Card/Later Button\n"
                                  "dump\n"
                                  "back\n"
                                  "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    const std::string later = "UI Canvas/Rate Us/Prompt/Card/Later Button";
    const std::string stay = "UI Canvas/Quit Confirm/Question/Card/Stay Button";
    const struct {
        const char* what;
        nlohmann::json overlays;
        bool levelsListed, laterListed, stayListed;
    } cases[] = {{"the rating prompt", {"rating"}, false, true, false},
                 {"home alone", nlohmann::json::array(), true, false, false},
                 {"the quit question", {"quitConfirm"}, false, false, true}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(dumps[i]["state"], "Home");
        EXPECT_EQ(dumps[i]["overlays"], cases[i].overlays);
        EXPECT_EQ(dumps[i]["buttons"].contains(levels), cases[i].levelsListed);
        EXPECT_EQ(dumps[i]["buttons"].contains(later), cases[i].laterListed);
        EXPECT_EQ(dumps[i]["buttons"].contains(stay), cases[i].stayListed);
    }
    EXPECT_THAT(run.err, HasSubstr("tap \"" + levels + "\": covered, the press lands on"));
    EXPECT_EQ(dumps[1]["state"], "Home") << "the covered levels button was not pressed";
}
