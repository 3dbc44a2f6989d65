// Skins through `kerf script`: a saw bought in the store with crystals is
// selected, reported in every dump, and kept by the next run, since the end
// of a script is the app quitting.
#include "../board/KerfCommand.h"

#include "platform/storage/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The process id keeps test processes running side by side apart, but within one process the same
// suffix gives the same path, so each Script call overwrites the previous script file.
std::string Scratch(const std::string& what) {
    return testing::TempDir() + "kerf_skins_" + std::to_string(::getpid()) + "_" + what;
}

// Expects one JSON document per non-empty line of standard output. A line that isn't JSON makes
// parse throw, which fails the test.
std::vector<nlohmann::json> Dumps(const CommandRun& run) {
    std::vector<nlohmann::json> out;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

CommandRun Script(const std::string& text, const std::string& dataDir) {
    const std::string file = Scratch("script.txt");
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before kerf reads it.
    std::ofstream(file) << text;
    return Kerf("script " + ShellQuote(file) + " --data-dir " + ShellQuote(dataDir));
}

TEST(SkinScriptTest, ABoughtSawIsSelectedReportedAndKeptByTheNextRun) {
    const std::string dir = Scratch("data");
    std::filesystem::remove_all(dir);
    {
        // The inner block ends this Prefs before kerf starts on the same directory.
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir));
        prefs.SetInt("crystals", 1000);
    }

    const CommandRun run = Script("frames 5\n"
                                  "dump\n"
                                  "store open\n"
                                  "store tab 1\n"
                                  "wait 1\n"
                                  "tap UI Canvas/StoreScreen/Content/Slot 2\n"
                                  "dump\n"
                                  "store close\n"
                                  "wait 1\n"
                                  "dump\n",
                                  dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Dumps(run);
    // Must be an ASSERT, since indexing past the end of the vector below would be undefined.
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_EQ(dumps[0]["skins"], (nlohmann::json{{"brick", -1}, {"mesh", 0}, {"saw", 0}, {"trail", -1}}));
    EXPECT_TRUE(dumps[0]["store"].is_null());
    EXPECT_EQ(dumps[1]["store"], (nlohmann::json{{"tab", "SawsTab"}, {"page", 0}}));
    EXPECT_EQ(dumps[1]["skins"]["saw"], 1) << "the tile's saw, bought and selected";
    // 1000 seeded less 700 left: the tap spent 300 crystals.
    EXPECT_EQ(dumps[1]["crystals"], 700);
    EXPECT_TRUE(dumps[2]["store"].is_null()) << "closed";
    EXPECT_EQ(dumps[2]["state"], "Home");

    // Same directory, with no seeding and no store commands, so saw 1 and 700 crystals have to
    // come from what the first run left there.
    const CommandRun again = Script("frames 5\ndump\n", dir);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    const auto later = Dumps(again);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]["skins"]["saw"], 1) << "saved when the last run quit";
    EXPECT_EQ(later[0]["crystals"], 700);

    // An unknown store word has to fail the run with exit code 2 and list the accepted forms.
    const CommandRun bad = Script("store shop\n", dir);
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_THAT(bad.err, ::testing::HasSubstr("store takes open, close, tab N or page N"));
    std::filesystem::remove_all(dir);
}

} // namespace
