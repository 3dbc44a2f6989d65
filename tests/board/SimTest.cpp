// The `sim` and `solve` commands, run as the player's binary on tiny levels.
#include "KerfCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// The path is only joined, never checked, so a misspelt fixture name shows up as exit code 2 from
// the command, as in the NoSuchLevel case below.
std::string Fixture(const std::string& name) {
    return std::string(KERF_TEST_DATA) + "/" + name;
}

// Empty swipes leave the option out altogether instead of passing an empty value, which runs the
// level untouched. The path is quoted for the shell but the swipes are pasted in as they are, so
// pass plain direction letters only.
CommandRun Sim(const std::string& fixture, const std::string& swipes) {
    return Kerf("sim " + ShellQuote(Fixture(fixture)) + (swipes.empty() ? "" : " --swipes " + swipes));
}

// Builds a cell as the output writes it, x before y. Cells count from 1: a brick at x = 1 stands
// against the west border.
json Cell(int x, int y) {
    return json::array({x, y});
}

TEST(SimTest, SingleBrickIntoHoleCompletesInOneMove) {
    const CommandRun run = Sim("hole_single.json", "R");
    // ASSERT, not EXPECT: without a successful run there is no output worth parsing, and the
    // command's own error text then explains the failure.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json j = run.Json();
    EXPECT_EQ(j["status"], "complete");
    EXPECT_EQ(j["moves"], 1);
    ASSERT_EQ(j["bricks"].size(), 1u);
    // A dropped brick stays in the list, at the cell of the hole: it slid from x = 1 to x = 3. The
    // extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
    // inside the braces.
    EXPECT_EQ(j["bricks"][0], (json{{"x", 3}, {"y", 1}, {"group", 0}, {"state", "dropped"}}));
    EXPECT_GT(j["frames"].get<int>(), 0);
}

TEST(SimTest, PrintsTheFieldsInTheirOrder) {
    const CommandRun run = Sim("hole_single.json", "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // CommandRun::Json() is not used here because the plain json type sorts its keys; ordered_json
    // keeps them as they were printed, so the order can be checked.
    const auto j = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items())
        keys.push_back(key);
    EXPECT_THAT(keys, ::testing::ElementsAre("status", "moves", "bricks", "connections", "raisedSpikes",
                                             "doorsClosed", "frames"));
    // With no swipes given, the run ends on an undecided level, which is reported as playing.
    EXPECT_EQ(j["status"], "playing");
    EXPECT_EQ(j["moves"], 0);
}

TEST(SimTest, SwipeIntoTheBorderIsNotCounted) {
    // The brick stands against the west border: the first swipe moves nothing.
    const CommandRun still = Sim("hole_single.json", "L");
    ASSERT_EQ(still.exitCode, 0) << still.err;
    EXPECT_EQ(still.Json()["status"], "playing");
    EXPECT_EQ(still.Json()["moves"], 0);
    EXPECT_EQ(still.Json()["bricks"][0]["x"], 1);

    // A separate run that begins again from the level file, not from where the first one ended.
    // The blocked L leaves the count at 0, and R brings it to 1.
    const CommandRun then = Sim("hole_single.json", "LR");
    ASSERT_EQ(then.exitCode, 0) << then.err;
    EXPECT_EQ(then.Json()["status"], "complete");
    EXPECT_EQ(then.Json()["moves"], 1);
}

TEST(SimTest, JoinedPairIsListedOnceSmallerCellFirst) {
    const CommandRun run = Sim("pair.json", "U");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json j = run.Json();
    EXPECT_EQ(j["moves"], 1);
    // Three levels of arrays: the list of joins, one join, and its two cells. Were the join
    // reported from both of its bricks, the list would hold a second entry with the cells swapped.
    EXPECT_EQ(j["connections"], json::array({json::array({Cell(1, 2), Cell(2, 2)})}));
    // Sorted by y, then x.
    EXPECT_EQ(j["bricks"][0]["x"], 1);
    EXPECT_EQ(j["bricks"][1]["x"], 2);
}

TEST(SimTest, SawCutsThePairSlidingAlongIt) {
    const CommandRun run = Sim("saw_cut.json", "U");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json j = run.Json();
    // json::array() is an empty list, which differs from null, so the field must be present even
    // when no join is left.
    EXPECT_EQ(j["connections"], json::array());
    // The cut removes the join alone: both bricks remain on the board side by side, at x = 1 and x
    // = 2, and keep group 0.
    EXPECT_EQ(j["bricks"][0], (json{{"x", 1}, {"y", 3}, {"group", 0}, {"state", "board"}}));
    EXPECT_EQ(j["bricks"][1], (json{{"x", 2}, {"y", 3}, {"group", 0}, {"state", "board"}}));
}

TEST(SimTest, LoweredSpikeRisesUnderTheBrickAndFailsTheLevel) {
    const CommandRun run = Sim("spike_death.json", "RL");
    // A lost level is a result, not an error of the command, so the exit code is still 0 and the
    // loss is found in the status.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json j = run.Json();
    EXPECT_EQ(j["status"], "failed");
    // Two swipes were given but one move is reported, so the count cannot be taken from the length
    // of the swipe string.
    EXPECT_EQ(j["moves"], 1);
    EXPECT_EQ(j["bricks"][0]["state"], "dead");
    // The spikes that killed the brick are not listed as raised, because their cell leaves the
    // game together with the brick.
    EXPECT_EQ(j["raisedSpikes"], json::array());
}

TEST(SimTest, DoorBarsUntilTheKeyIsTouched) {
    // Starting with R makes the later D miss the key: the doors are still closed at the end, and
    // the last R stops at x = 2.
    const CommandRun shut = Sim("door_key.json", "RDR");
    ASSERT_EQ(shut.exitCode, 0) << shut.err;
    EXPECT_EQ(shut.Json()["status"], "playing");
    EXPECT_EQ(shut.Json()["doorsClosed"], true);
    EXPECT_EQ(shut.Json()["bricks"][0]["x"], 2);

    // The same level with D first touches the key, so the following R passes the open door and
    // completes it.
    const CommandRun open = Sim("door_key.json", "DR");
    ASSERT_EQ(open.exitCode, 0) << open.err;
    EXPECT_EQ(open.Json()["status"], "complete");
    EXPECT_EQ(open.Json()["doorsClosed"], false);
}

TEST(SimTest, FrameLimitGivesTimeout) {
    // Built by hand because Sim() has no parameter for further options. R alone completes this
    // level, so the limit of 3 frames is what ends the run early.
    const CommandRun run =
        Kerf("sim " + ShellQuote(Fixture("hole_single.json")) + " --swipes R --max-frames 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Json()["status"], "timeout");
    // The reported count equals the limit, so no frame is run beyond it.
    EXPECT_EQ(run.Json()["frames"], 3);
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// hold only characters GoogleTest accepts there. The args go to the shell unquoted, so a level
// name with spaces needs its own quotes. The last field is a piece of the expected error text.
struct BadArgs {
    const char* name;
    const char* args;
    const char* says;
};

class SimBadArgsTest : public ::testing::TestWithParam<BadArgs> {};

// Exit code 2 is shared by all these refusals, even the missing level file, so only the error text
// proves that the intended check refused the line. Standard output must stay empty, so that a
// reader expecting JSON never gets half an answer.
TEST_P(SimBadArgsTest, ExitsTwoWithTheReason) {
    const CommandRun run = Kerf(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr(GetParam().says));
    EXPECT_EQ(run.out, "");
}

// The large values are picked to catch silent conversion. 2147483648 is one more than a 32-bit int
// holds, and 4294967297 is 2^32 + 1, which cut to 32 bits would become 1, a valid move limit that
// would pass unnoticed. The seed's upper bound, 9223372036854775807, is the largest signed 64-bit
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimBadArgsTest,
    ::testing::Values(BadArgs{"SimNoLevel", "sim", "needs a LEVEL"},
                      BadArgs{"BadSwipeLetter", "sim 'Sim Hole Single' --swipes UX", "not 'X'"},
                      BadArgs{"UnknownOption", "sim a.json --bogus", "unknown argument"},
                      BadArgs{"SeedWithoutValue", "sim a.json --seed", "--seed needs a value"},
                      BadArgs{"FramesNotANumber", "sim a.json --max-frames many", "whole number"},
                      BadArgs{"NoSuchLevel", "sim /no/such/level.json", "neither a level file"},
                      BadArgs{"SolveNoLevel", "solve", "needs a LEVEL"},
                      BadArgs{"NegativeMoveLimit", "solve a.json --max-moves -1", "--max-moves"},
                      BadArgs{"UnknownMode", "sim --mode Nope --level 1", "unknown mode"},
                      BadArgs{"ModeWithoutLevel", "sim --mode Classic", "go together"},
                      BadArgs{"LevelAndMode", "sim a.json --mode Classic --level 1", "either LEVEL"},
                      BadArgs{"DataDirWithoutMode", "sim a.json --data-dir /tmp", "--data-dir goes with"},
                      // Numbers outside an option's range are refused, never wrapped or cut to fit.
                      BadArgs{"LevelPastAnInt", "sim --mode Classic --level 2147483648",
                              "--level must be from 0 to 100000"},
                      BadArgs{"LevelZeroOfAModeFromOne", "sim --mode Classic --level 0",
                              "--level must be from 1 to 100000 for Classic"},
                      BadArgs{"MaxFramesPastAnInt", "sim a.json --max-frames 2147483648",
                              "--max-frames must be from 1 to 100000000"},
                      BadArgs{"NegativeSeed", "sim a.json --seed -1", "--seed must be from 0"},
                      BadArgs{"SeedPast64Bits", "sim a.json --seed 99999999999999999999",
                              "--seed must be from 0 to 9223372036854775807"},
                      BadArgs{"MoveLimitPastAnInt", "solve a.json --max-moves 4294967297",
                              "--max-moves must be from 0 to 200"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimTest, BadLevelFileExitsThreeNamingFileRowAndReason) {
    const CommandRun run = Sim("bad_row.json", "R");
    // Code 3 sets a level file that was found but is malformed apart from wrong arguments, which
    // give 2.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_THAT(run.err, HasSubstr("bad_row.json"));
    EXPECT_THAT(run.err, HasSubstr("floor row 2 (y = 1)"));
    EXPECT_THAT(run.err, HasSubstr("has 2 columns, expected 3"));
    EXPECT_EQ(run.out, "");

    // Both commands must refuse a malformed level with the same code.
    const CommandRun solve = Kerf("solve " + ShellQuote(Fixture("bad_row.json")));
    EXPECT_EQ(solve.exitCode, 3);
}

TEST(SolveTest, FindsTheOnlyTwoMoveSolution) {
    const CommandRun run = Kerf("solve " + ShellQuote(Fixture("up_left.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Comparing the whole object also proves that no other field is printed.
    EXPECT_EQ(run.Json(), (json{{"solvable", true}, {"moves", 2}, {"swipes", "UL"}}));
}

TEST(SolveTest, BrickThatCanOnlyReachCornersIsUnsolvable) {
    const CommandRun run = Kerf("solve " + ShellQuote(Fixture("corner_trap.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Without a solution, the moves and swipes fields are left out, not set to zero or empty. The
    // exit code stays 0, since "unsolvable" is a valid answer.
    EXPECT_EQ(run.Json(), (json{{"solvable", false}}));
}

TEST(SolveTest, MoveLimitBelowTheOptimumIsUnsolvable) {
    // The shortest solution takes 2 moves, so a limit of 1 hides it. The answer looks the same as
    // for a hopeless level: "solvable": false means only that nothing was found within the limit.
    const CommandRun run = Kerf("solve " + ShellQuote(Fixture("up_left.json")) + " --max-moves 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Json(), (json{{"solvable", false}}));
}

TEST(SolveTest, DoorLevelNeedsTheKeyFirst) {
    const CommandRun run = Kerf("solve " + ShellQuote(Fixture("door_key.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The same two swipes that open the door in the simulator test above.
    EXPECT_EQ(run.Json(), (json{{"solvable", true}, {"moves", 2}, {"swipes", "DR"}}));
}

} // namespace

namespace {

TEST(SolveTest, SolutionPlaysBackInTheSimulatorWithItsMoveCount) {
    // Both pairs lie across saws, which cut them where they stand before the
    // first swipe; the five loose bricks then need six swipes.
    const CommandRun solve = Kerf("solve " + ShellQuote(Fixture("saw_funnel.json")));
    ASSERT_EQ(solve.exitCode, 0) << solve.err;
    const json found = solve.Json();
    // Must stop the test on failure: an unsolvable answer has no swipes field to read for the
    // replay.
    ASSERT_EQ(found["solvable"], true);
    EXPECT_EQ(found["moves"], 6);
    const CommandRun replay = Sim("saw_funnel.json", found["swipes"].get<std::string>());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.Json()["status"], "complete");
    // Solver and simulator must count alike, so the replay is compared with the solver's own
    // number.
    EXPECT_EQ(replay.Json()["moves"], found["moves"]);
}

TEST(SolveTest, UncountedSwipeThatSetsOffAButtonCostsNothing) {
    // The brick rests on a button pushing east towards the hole; a swipe into
    // the border moves nothing and is not counted, but makes the first stop
    // that lets the button act. Of the three such swipes, U comes first.
    const CommandRun run = Kerf("solve " + ShellQuote(Fixture("button_start.json")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The swipe string can be longer than the move count: here one swipe is needed and none is
    // counted.
    EXPECT_EQ(run.Json(), (json{{"solvable", true}, {"moves", 0}, {"swipes", "U"}}));
    const CommandRun replay = Sim("button_start.json", "U");
    EXPECT_EQ(replay.Json()["status"], "complete");
    EXPECT_EQ(replay.Json()["moves"], 0);
}

} // namespace

TEST(SimTest, CatalogueLevelPlayedThroughTheManagersSavesItsProgress) {
    // The process id keeps test processes running at the same time from sharing one progress
    // directory.
    const std::string dataDir = testing::TempDir() + "kerf_sim_catalogue_" + std::to_string(::getpid());
    // Leftover progress would make this a repeated finish and change the reward checked below. A
    // directory that does not exist is no error here.
    std::filesystem::remove_all(dataDir);
    const CommandRun run =
        Kerf("sim --mode Classic --level 1 --data-dir " + ShellQuote(dataDir) + " --swipes R");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.Json()["status"], "complete");
    // A second process reads the values back, so they must have reached the disk and not just the
    // first one's memory.
    const CommandRun prefs = Kerf("prefs --data-dir " + ShellQuote(dataDir));
    ASSERT_EQ(prefs.exitCode, 0) << prefs.err;
    const json stored = prefs.Json();
    EXPECT_EQ(stored["lastFinishedLevelClassic"], 1);
    EXPECT_EQ(stored["crystals"], 80) << "a first finish at the goal pays the full reward";
    std::filesystem::remove_all(dataDir);
}

// The game's outcome, not the board's: the failure check that speaks a
// frame after the last allowed turn (or after the clock) is waited for.
TEST(SimTest, ACatalogueLevelReportsTheSettledOutcomeOfItsLastTurnOrItsClock) {
    struct Case {
        const char* mode;
        const char* swipes;
    };
    // Turn limit of SwipeLimit level 1: 5 (optimum 4); five swipes that move bricks and win nothing use it
    // up.
    for (const Case& c : {Case{"SwipeLimit", "LRLRL"}, Case{"BonusTimeLimit", "L"}}) {
        SCOPED_TRACE(c.mode);
        // The mode is part of the name, so each case starts with progress of its own.
        const std::string dataDir = testing::TempDir() + "kerf_settle_" + std::to_string(::getpid()) + c.mode;
        std::filesystem::remove_all(dataDir);
        const CommandRun run = Kerf(std::string("sim --mode ") + c.mode + " --level 1 --swipes " + c.swipes +
                                    " --data-dir " + ShellQuote(dataDir));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json out = run.Json();
        EXPECT_EQ(out["status"], "failed") << run.out;
    }
}
