// Verbs and dump fields that other subsystems teach the script runner.
#include "screens/ScriptExtensions.h"
#include "app/ScriptRunner.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <sstream>

// Teaches the script runner verbs and dump fields through ScriptExtensions, then checks their
// effect on short scripts and on a dump. Additions name no runner, so runners created afterwards
// know them. Parse checks the whole text first, and Run then plays it line by line against an
// Engine; both report failure by returning false and filling the error string.
TEST(ScriptExtensionsTest, AnAddedVerbIsCheckedBeforeTheRunAndPlayedInItsTurn) {
    std::vector<std::string> played;
    ScriptExtensions::AddAction(
        "chime", {.parse =
                      [](const std::vector<std::string>& words, std::string& error) {
                          // The words exclude the verb itself: "chime high" passes with one, while
                          // a bare "chime" has none and is refused.
                          if (words.size() == 1) return true;
                          error = "chime takes one tone";
                          return false;
                      },
                  .run = [&](World&, const std::vector<std::string>& words) { played.push_back(words[0]); }});

    ScriptRunner bad;
    std::istringstream badText("chime high\nchime\n");
    std::string error;
    EXPECT_FALSE(bad.Parse(badText, error));
    EXPECT_EQ(error, "line 2: chime takes one tone");

    ScriptRunner good;
    std::istringstream goodText("chime high\nframes 1\nchime low\n");
    ASSERT_TRUE(good.Parse(goodText, error)) << error;
    Engine engine;
    ASSERT_TRUE(good.Run(engine, error)) << error;
    EXPECT_EQ(played, (std::vector<std::string>{"high", "low"}));
}

// A verb whose run fails after its check passed ends the run there, naming the line, and plays
// nothing after it.
TEST(ScriptExtensionsTest, AVerbThatFailsInItsTurnEndsTheRunWithItsLine) {
    std::vector<std::string> played;
    // With no parse callback, "bell cracked" gets through Parse and can fail only when played.
    ScriptExtensions::AddAction("bell",
                                {.parse = nullptr, .run = [&](World&, const std::vector<std::string>& words) {
                                     // The exception's text becomes the end of the run's error
                                     // message.
                                     if (words.at(0) == "cracked") throw std::out_of_range("no such bell");
                                     played.push_back(words[0]);
                                 }});
    ScriptRunner runner;
    std::istringstream text("bell low\n\nbell cracked\nbell high\n");
    std::string error;
    ASSERT_TRUE(runner.Parse(text, error)) << error;
    Engine engine;
    EXPECT_FALSE(runner.Run(engine, error));
    EXPECT_EQ(error, "line 3: cannot be played: no such bell");
    EXPECT_EQ(played, std::vector<std::string>{"low"});
}

TEST(ScriptExtensionsTest, AddedDumpFieldsFollowTheRunnersOwnInTheOrderAdded) {
    // Added in reverse alphabetical order, so a dump sorted by name would fail the order checks
    // below.
    ScriptExtensions::AddDumpField("zeta", [](World&) { return nlohmann::json{{"open", true}}; });
    ScriptExtensions::AddDumpField("alpha", [](World&) { return nlohmann::json(3); });
    ScriptExtensions::AddDumpField("zeta", [](World&) {
        return nlohmann::json{{"open", false}};
    }); // replaces, keeps its place
    Engine engine;
    const std::string line = ScriptRunner::Dump(engine).dump();
    EXPECT_LT(line.find("\"buttons\""), line.find("\"zeta\""));
    EXPECT_LT(line.find("\"zeta\""), line.find("\"alpha\""));
    // Matches the compact form that dump() writes without an indent, with no spaces.
    EXPECT_NE(line.find("\"zeta\":{\"open\":false}"), std::string::npos) << line;
    EXPECT_NE(line.find("\"alpha\":3"), std::string::npos) << line;
}
