// `kerf hint`: the next swipe of a fewest-moves solution from the board the
// given swipes reach, found by the solver from that board.
#include "KerfCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

using nlohmann::json;

namespace {

std::string Shipped(const std::string& packLevel) {
    return std::string(KERF_CONTENT_DIR) + "/levels/" + packLevel + ".json";
}

int OptimumOf(const std::string& file) {
    std::ifstream in(file);
    const json level = json::parse(in, nullptr, false, true);
    return level.value("optimum", -1);
}

json Hint(const std::string& file, const std::string& swipes) {
    const CommandRun run =
        Kerf("hint " + ShellQuote(file) + (swipes.empty() ? "" : " --swipes " + swipes) + " --workers 2");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? run.Json() : json::object();
}

} // namespace

// From the start and from every board on the way, the hint played leaves one
// move fewer to the win, so that following hints alone wins in the optimum.
// Walls, saws, buttons, doors and keys, spikes.
TEST(HintTest, FollowingTheHintsFromEveryBoardOnTheWayWinsInTheLevelsOptimum) {
    for (const char* level : {"Classic/005", "Classic/020", "Classic/030", "ButtonsAndBoosters/003",
                              "BonusSwipesLimit/002", "BonusSwipesLimit/004"}) {
        SCOPED_TRACE(level);
        const std::string file = Shipped(level);
        const int optimum = OptimumOf(file);
        ASSERT_GT(optimum, 0);
        std::string played;
        json hint = Hint(file, played);
        for (int made = 0; made < optimum; ++made) {
            ASSERT_EQ(hint["status"], "playing") << played;
            ASSERT_TRUE(hint["hint"].is_string()) << played;
            EXPECT_EQ(hint["movesLeft"], optimum - hint["moves"].get<int>()) << played;
            played += hint["hint"].get<std::string>();
            hint = Hint(file, played);
        }
        EXPECT_EQ(hint["status"], "complete") << played;
        EXPECT_EQ(hint["moves"], optimum) << played;
        EXPECT_EQ(hint["hint"], nullptr);
        EXPECT_EQ(hint["movesLeft"], 0);
    }
}

// A swipe off the best path costs a move: the hint then counts from the board
// as it is, not from the start.
TEST(HintTest, TheMovesLeftCountFromTheBoardTheSwipesReach) {
    const std::string file = Shipped("Classic/005");
    const json fromStart = Hint(file, "");
    const json afterDetour = Hint(file, "RU");
    EXPECT_EQ(afterDetour["moves"], 1);
    EXPECT_EQ(afterDetour["movesLeft"], 4);
    const CommandRun won =
        Kerf("sim " + ShellQuote(file) + " --swipes RU" + afterDetour["swipes"].get<std::string>());
    EXPECT_EQ(won.Json()["status"], "complete");
    EXPECT_EQ(won.Json()["moves"], 5) << "the detour and the four the hint counted";
    EXPECT_EQ(fromStart["movesLeft"], 4);
}

// Up, left and right put the brick of this level in the top corner, whose
// walls let it out nowhere near the hole: no solution is left, and the hint
// says so.
TEST(HintTest, ABoardWithNoWayToTheWinHasNoHint) {
    const json hint = Hint(Shipped("Classic/005"), "RUL");
    EXPECT_EQ(hint["status"], "playing");
    EXPECT_EQ(hint["hint"], nullptr);
    EXPECT_EQ(hint["movesLeft"], nullptr);
}

// From Sawmill 1 after D the search once answered that R wins, where playing
// D, R leaves the joined pair beside the hole: the board was put back in the
// search's worlds with its objects where they stood at the level's start, so
// the pair travelled to its cells from there, across a saw.
TEST(HintTest, FromABoardPastTheStartTheHintsSolutionWins) {
    const std::string file = Shipped("Classic/030");
    const CommandRun run = Kerf("hint " + ShellQuote(file) + " --swipes D --workers 2");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json hint = run.Json();
    EXPECT_EQ(hint["movesLeft"], OptimumOf(file) - 1);
    const CommandRun won =
        Kerf("sim " + ShellQuote(file) + " --swipes D" + hint["swipes"].get<std::string>());
    EXPECT_EQ(won.Json()["status"], "complete");
    EXPECT_EQ(won.Json()["moves"], 1 + hint["movesLeft"].get<int>());
}

TEST(HintTest, BadArgumentsExitTwo) {
    for (const char* args :
         {"hint", "hint a b", "hint x --swipes Q", "hint x --max-moves -1", "hint x --frob"}) {
        const CommandRun run = Kerf(args);
        EXPECT_EQ(run.exitCode, 2) << args << ": " << run.err;
    }
}
