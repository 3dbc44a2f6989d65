// The pack plumbing of levelgen: the list sync's text surgery on a scene
// file, the parameter reader, the level file writer and the list numbers.
#include "levelgen/GenParams.h"
#include "levelgen/LevelDraft.h"
#include "tools/levelgen/PackCatalogue.h"
#include "tools/levelgen/SceneListSync.h"

#include "platform/content/ContentLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// The text holds traps for a plain edit: the // comments make it more than strict JSON, the
// bracket inside "Old [2]" must not be taken for the end of the list, and the goals list is
// followed by a comma and a comment on the same line.
constexpr const char* kScene = R"(// The first scene.
{
  "objects": [
    {
      "name": "Level Manager",
      "behaviours": [
        {
          "type": "LevelManager",
          "fields": {
            "sceneNamePrefix": "Level ",
            "classicLevelScenes": ["Old 1", "Old [2]"],
            "classicLevelsGoals": [{"swipes": 1}, {"swipes": 2}], // goals
            "swipesLimitDebugMode": false
          }
        }
      ]
    }
  ]
}
)";

TEST(SceneListSync, ReplacesOnlyTheListAndKeepsCommentsAndNeighbours) {
    std::string text = kScene, error;
    ASSERT_TRUE(SceneListSync::ReplaceArray(text, "classicLevelScenes", json{"Level 1", "Level 2"}, error))
        << error;
    // This edit runs on the text the first one already changed, so the list has to be found at its
    // new place.
    ASSERT_TRUE(SceneListSync::ReplaceArray(text, "classicLevelsGoals",
                                            json::parse(R"([{"swipes": 3}, {"swipes": 4}])"), error))
        << error;
    // The comma after the bracket is part of the expected text: losing or doubling it would break
    // the object around the list.
    EXPECT_THAT(text, HasSubstr("\"classicLevelScenes\": [\"Level 1\", \"Level 2\"],"));
    EXPECT_THAT(text, HasSubstr("\"classicLevelsGoals\": [{\"swipes\": 3}, {\"swipes\": 4}], // goals"));
    EXPECT_THAT(text, HasSubstr("// The first scene."));
    EXPECT_THAT(text, HasSubstr("\"swipesLimitDebugMode\": false"));
    // Read through the content library because the scene still carries its comments, which a
    // default json::parse rejects.
    const auto doc = ContentLibrary::Parse(text, "Main.json");
    ASSERT_TRUE(doc.json) << (doc.errors.empty() ? "" : doc.errors[0].reason);
}

// Forty names written on one line would take about 470 characters, so the list has to be broken
// over several lines to stay within 110.
TEST(SceneListSync, WrapsALongListUnderItsKey) {
    std::string text = kScene, error;
    json many = json::array();
    for (int i = 1; i <= 40; ++i)
        many.push_back("Level " + std::to_string(i));
    ASSERT_TRUE(SceneListSync::ReplaceArray(text, "classicLevelScenes", many, error)) << error;
    std::size_t longest = 0, start = 0;
    // Measures each line without its newline. Text after the last newline would go unmeasured, but
    // the scene ends with one.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        longest = std::max(longest, end - start);
    EXPECT_LE(longest, 110u);
    const auto doc = ContentLibrary::Parse(text, "Main.json");
    ASSERT_TRUE(doc.json);
    // The path follows the nesting in kScene; indexing a const json by a key that isn't there is
    // undefined, so a change to that scene's shape must be made here too.
    const json& fields = (*doc.json)["objects"][0]["behaviours"][0]["fields"];
    EXPECT_EQ(fields["classicLevelScenes"], many);
}

struct BadScene {
    const char* name;
    std::string text;
    const char* reason;
};

class SceneListSyncRefuses : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneListSyncRefuses, WithAReason) {
    // A copy, since ReplaceArray edits its argument in place; the last check holds a refused edit
    // to leaving every character as it was.
    std::string text = GetParam().text, error;
    const std::string before = text;
    EXPECT_FALSE(SceneListSync::ReplaceArray(text, "classicLevelScenes", json{"A"}, error));
    EXPECT_THAT(error, HasSubstr(GetParam().reason));
    EXPECT_EQ(text, before);
}

// In "Twice" the second key sits inside a nested object, so a repeat counts at another depth too.
// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneListSyncRefuses,
    ::testing::Values(BadScene{"Missing", R"({"other": []})", "no field"},
                      BadScene{"Twice", R"({"classicLevelScenes": [], "x": {"classicLevelScenes": []}})",
                               "more than once"},
                      BadScene{"NotAList", R"({"classicLevelScenes": "Level 1"})", "not a list"},
                      BadScene{"Unclosed", R"({"classicLevelScenes": ["Level 1")", "never ends"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.name); });

// A value and the bounds it should give; lo and hi are not looked at when ok is false.
struct RangeCase {
    const char* value;
    bool ok;
    int lo, hi;
};

class GenParamsRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(GenParamsRange, ReadsCountsAndRanges) {
    GenParams p;
    std::string error;
    EXPECT_EQ(p.Set("holes", GetParam().value, error), GetParam().ok) << error;
    if (GetParam().ok) {
        EXPECT_EQ(p.holes.lo, GetParam().lo);
        EXPECT_EQ(p.holes.hi, GetParam().hi);
    }
}

// A single count sets both ends, so "3" gives 3 to 3, and zero is allowed. Refused are a range
// that runs backwards, a word, and a dash with a number missing on either side.
INSTANTIATE_TEST_SUITE_P(Cases, GenParamsRange,
                         ::testing::Values(RangeCase{"3", true, 3, 3}, RangeCase{"2-4", true, 2, 4},
                                           RangeCase{"0", true, 0, 0}, RangeCase{"4-2", false, 0, 0},
                                           RangeCase{"two", false, 0, 0}, RangeCase{"-1", false, 0, 0},
                                           RangeCase{"2-", false, 0, 0}));

TEST(GenParams, ReadsARecipeBatchAndRefusesUnknownKeys) {
    GenParams p;
    std::string error;
    ASSERT_TRUE(p.Read(
        json{{"size", "7x9"}, {"require", {"saws", "doors"}}, {"max-random-win", 0.1}, {"seed", 7}}, error))
        << error;
    // "7x9" is split into width 7 and height 9.
    EXPECT_EQ(p.width.lo, 7);
    EXPECT_EQ(p.height.hi, 9);
    EXPECT_EQ(p.require, (std::vector<std::string>{"saws", "doors"}));
    EXPECT_DOUBLE_EQ(p.maxRandomWin, 0.1);
    EXPECT_EQ(p.seed, 7u);
    // The error has to name the mistyped key, so that the slip can be found in the recipe.
    EXPECT_FALSE(p.Read(json{{"holse", 2}}, error));
    EXPECT_THAT(error, HasSubstr("holse"));
}

TEST(LevelDraft, WritesAFileTheGameReadsBackUnchanged) {
    LevelDraft d(5, 5);
    d.scene = "Level 9";
    d.name = "Round Trip";
    // Cells count from 1 with y going up, so (5, 1) is the south-east corner of this board.
    d.SetFloor(5, 1, 'O');
    d.SetFloor(3, 3, '^');
    d.SetBrick(1, 1, 'B');
    d.SetBrick(1, 5, '1');
    d.Edges().push_back({false, 2, 3, 'E', true});
    d.Edges().push_back({true, 4, 4, 'N', false});
    // The sequence belongs to group 1, whose brick is the '1' set at (1, 5); the game's reader
    // gives that brick back as the number 1.
    d.Groups()[1] = {"Up", "Left"};
    d.animateAppearance = true;
    d.optimum = 3;
    d.solution = "RUL";
    const std::string text = d.ToFileText();
    ContentErrors errors;
    const auto level = LevelFile::Parse(text, "round.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    EXPECT_EQ(level->TileAt({5, 1}).kind, LevelFile::TileKind::Hole);
    EXPECT_EQ(level->BrickAt({1, 5}), 1);
    EXPECT_EQ(level->Edges().size(), 2u);
    EXPECT_TRUE(level->AnimateAppearance());
    std::string error;
    const auto back = LevelDraft::FromJson(json::parse(text), error);
    ASSERT_TRUE(back) << error;
    // Comparing the whole text also covers the fields not checked one by one above, such as the
    // name, the solution and the group's sequence.
    EXPECT_EQ(back->ToFileText(), text);
}

TEST(LevelDraft, CheckRefusesWhatTheGameRefuses) {
    LevelDraft d(5, 5);
    d.SetFloor(2, 2, '#');
    // Brick and wall share one cell; the clash is expected to come out in Check, with a reason.
    d.SetBrick(2, 2, 'B');
    std::string error;
    EXPECT_FALSE(d.Check(error));
    EXPECT_THAT(error, HasSubstr("a brick on a wall"));
}

struct NumberCase {
    int optimum, goal, turns, seconds;
};

class ListNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ListNumbers, FollowTheSlackAndTimeRules) {
    const auto& c = GetParam();
    EXPECT_EQ(PackCatalogue::NumberFor(PackCatalogue::Number::Goal, c.optimum), c.goal);
    EXPECT_EQ(PackCatalogue::NumberFor(PackCatalogue::Number::TurnLimit, c.optimum), c.turns);
    EXPECT_EQ(PackCatalogue::NumberFor(PackCatalogue::Number::Seconds, c.optimum), c.seconds);
}

// The goal equals the optimum, and the seconds are 5 plus 2 per swipe: 9 gives 23. The turn limit
// adds a slack that grows with the optimum: 1 at 1 and 3, 2 at 5 and 9, 3 at 10. The pairs 3 and
// 5, and 9 and 10, lie on either side of a step.
INSTANTIATE_TEST_SUITE_P(Cases, ListNumbers,
                         ::testing::Values(NumberCase{1, 1, 2, 7}, NumberCase{3, 3, 4, 11},
                                           NumberCase{5, 5, 7, 15}, NumberCase{9, 9, 11, 23},
                                           NumberCase{10, 10, 13, 25}));

} // namespace
