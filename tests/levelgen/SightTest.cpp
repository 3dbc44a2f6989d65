// Whether the level camera shows every element: the renderer's verdict
// (LevelSight, under a virtual X server) on a hole hidden behind a wall and
// on the same hole in the open, the quick stand-in the generator filters
// with, and a sample of the shipped levels drawn again.
#include "Drafts.h"
#include "levelgen/LevelDraft.h"
#include "levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelSight.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The hole of an early level that no player could find: right behind a
// wall block as the camera looks north.
LevelDraft HoleBehindAWall() {
    return Draft({".....", "O.#..", "#...#", "..#.#", ".....", ".....", ".##.."},
                 {".....", ".....", ".....", ".....", ".....", "....B", "....."});
}

LevelDraft HoleInTheOpen() {
    return Draft({".....", "O.#..", "....#", "#.#.#", ".....", ".....", ".##.."},
                 {".....", ".....", ".....", ".....", ".....", "....B", "....."});
}

LevelSight::Options Options() {
    LevelSight::Options o;
    o.kerf = KERF_BINARY;
    return o;
}

} // namespace

TEST(LevelSight, FindsTheHoleAWallHides) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LevelSight sight(Options());
    std::string why;
    const auto hidden = sight.Look(HoleBehindAWall(), why);
    ASSERT_TRUE(hidden) << why;
    ASSERT_EQ(hidden->size(), 2u) << "one hole, two sizes";
    const auto lines = sight.Hidden(*hidden);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines.front().find("the hole at (1, 6)"), std::string::npos) << lines.front();

    const auto open = sight.Look(HoleInTheOpen(), why);
    ASSERT_TRUE(open) << why;
    EXPECT_TRUE(sight.Hidden(*open).empty()) << sight.Hidden(*open).front();
    for (const auto& v : *open)
        EXPECT_GT(v.share, 0.9) << v.what << " at " << v.size;
}

TEST(LevelSight, NamesEveryElementAndTakesEachAwayAlone) {
    const LevelDraft d =
        Draft({"..k..", "#^_..", ".....", ".1...", "....O"}, {".....", ".....", ".....", ".....", "B...."},
              json{{"edges", json::array({json{{"kind", "door"}, {"x", 4}, {"y", 1}, {"side", "E"}},
                                          json{{"kind", "saw"}, {"x", 2}, {"y", 3}, {"side", "N"}}})}});
    std::vector<std::string> names;
    for (const auto& e : LevelSight::Elements(d)) {
        names.push_back(e.what);
        EXPECT_NE(e.without.ToFileText(), d.ToFileText()) << e.what;
    }
    // South row first, west to east, then the sides.
    EXPECT_EQ(names, (std::vector<std::string>{"the hole at (5, 1)", "the button at (2, 2)",
                                               "the spike at (2, 4)", "the spike at (3, 4)",
                                               "the key at (3, 5)", "the door on the east side of (4, 1)",
                                               "the saw on the north side of (2, 3)"}));
    const LevelDraft bare = LevelSight::Bare(d);
    EXPECT_EQ(bare.FloorAt(1, 4), '.') << "the wall is gone";
    EXPECT_EQ(bare.BrickAt(1, 1), '.') << "so is the brick";
    EXPECT_EQ(LevelSight::Elements(bare).size(), names.size()) << "every element stays";
}

TEST(LevelGenerator, InFrontClearLooksAtTheCellSouthOfEachElement) {
    struct Case {
        const char* name;
        LevelDraft draft;
        bool clear;
    };
    const std::vector<Case> cases = {
        {"a wall right in front of the hole", HoleBehindAWall(), false},
        {"the wall moved aside", HoleInTheOpen(), true},
        {"a brick in front of the hole",
         Draft({".....", ".....", "..O..", ".....", "....."}, {".....", ".....", ".....", "..B..", "....."}),
         false},
        {"a brick behind the hole",
         Draft({".....", ".....", "..O..", ".....", "....."}, {".....", "..B..", ".....", ".....", "....."}),
         true},
        {"a wall in front of a saw's two cells",
         Draft({".....", ".....", ".....", "...#.", "....O"}, {".....", ".....", "B....", ".....", "....."},
               json{{"edges", json::array({json{{"kind", "saw"}, {"x", 3}, {"y", 3}, {"side", "E"}}})}}),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelGenerator::InFrontClear(c.draft), c.clear) << c.name << "\n" << c.draft.Drawing();
}

// The packs are drawn at both sizes when they are made and record the least
// share an element shows; a sample is drawn again here, every pack's first
// level and one in sixteen after, at the smaller size (the larger has the
// same shape, so the camera shows the same).
TEST(LevelSight, ShippedLevelsShowEveryElement) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    LevelSight::Options options = Options();
    options.sizes = {{540, 960}};
    LevelSight sight(options);
    int looked = 0;
    // The packs drawn under the sight rule.
    const std::vector<std::string> drawn = {};
    if (drawn.empty()) GTEST_SKIP() << "no pack is drawn under the sight rule yet";
    for (const std::string& folder : drawn) {
        std::vector<std::filesystem::path> files;
        for (const auto& f :
             std::filesystem::directory_iterator(std::string(KERF_CONTENT_DIR) + "/levels/" + folder))
            if (f.path().extension() == ".json") files.push_back(f.path());
        std::sort(files.begin(), files.end());
        for (std::size_t i = 0; i < files.size(); i += 16) {
            std::string error;
            const auto draft = LevelDraft::Load(files[i].string(), error);
            ASSERT_TRUE(draft) << error;
            const auto verdicts = sight.Look(*draft, error);
            ASSERT_TRUE(verdicts) << files[i] << ": " << error;
            for (const std::string& line : sight.Hidden(*verdicts))
                ADD_FAILURE() << files[i] << ": " << line;
            ++looked;
        }
    }
    EXPECT_GE(looked, static_cast<int>(drawn.size())) << "every pack looked at";
}
