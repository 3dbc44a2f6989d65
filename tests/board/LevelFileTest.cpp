/*
 * Checks how a level's JSON becomes a board: what its characters and fields turn into, what may be
 * left out, and how mistakes are reported. Most tests start from one valid document, change it by
 * a merge patch or an assignment, and hand it to FromJson together with a list that collects the
 * errors. The bad documents form a table run through a single parameterised test, which wants
 * exactly one error from each row, with its file, place and reason. The last tests use Parse and
 * Load instead, for failures that come before there is any document to check.
 */
#include "board/LevelFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A 4 x 3 level holding one of every floor and brick character.
json GoodLevel() {
    // The bad cases are patches on this document, so their places and counts depend on its size of
    // 4 x 3 and on its bricks. Group 1 has a brick but no entry under "groups", which the default
    // sequence test needs. Bricks stand on the hole at (2, 3) and on the key at (1, 2): the reader
    // refuses a brick on a wall, but not these.
    return json::parse(R"({
        "scene": "Level 7",
        "size": [4, 3],
        "floor":  ["#O^_", "kLRU", "D1.."],
        "bricks": [".B..", "1...", "..2B"],
        "edges":  [{"kind": "saw", "x": 1, "y": 1, "side": "E", "big": true},
                   {"kind": "door", "x": 2, "y": 2, "side": "N"}],
        "groups": [{"id": 2, "sequence": ["Right", "Down"]}],
        "animateAppearance": true
    })");
}

TEST(LevelFileTest, ReadsEveryCharacterInBoardCoordinates) {
    ContentErrors errors;
    auto level = LevelFile::FromJson(GoodLevel(), "good.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    EXPECT_EQ(level->SceneName(), "Level 7");
    EXPECT_EQ(level->Size(), Vec2i(4, 3));
    EXPECT_TRUE(level->AnimateAppearance());

    using K = LevelFile::TileKind;
    // The first row is the north row, y = height.
    EXPECT_EQ(level->TileAt({1, 3}).kind, K::Wall);
    // Columns count from 1 at the west side, so the second character of the first row "#O^_" is
    // (2, 3).
    EXPECT_EQ(level->TileAt({2, 3}).kind, K::Hole);
    EXPECT_EQ(level->TileAt({3, 3}).kind, K::Spike);
    EXPECT_TRUE(level->TileAt({3, 3}).spikeRaised);
    // "^" and "_" differ in this flag: the first is a raised spike, the second is not.
    EXPECT_FALSE(level->TileAt({4, 3}).spikeRaised);
    EXPECT_EQ(level->TileAt({1, 2}).kind, K::Key);
    EXPECT_EQ(level->TileAt({2, 2}).push, Brick::Direction::Left);
    EXPECT_EQ(level->TileAt({3, 2}).push, Brick::Direction::Right);
    EXPECT_EQ(level->TileAt({4, 2}).push, Brick::Direction::Up);
    EXPECT_EQ(level->TileAt({1, 1}).push, Brick::Direction::Down);
    EXPECT_EQ(level->TileAt({2, 1}).kind, K::GroupButton);
    // A digit on the floor is a button for that group, while the same digit among the bricks is a
    // brick of the group.
    EXPECT_EQ(level->TileAt({2, 1}).group, 1);
    EXPECT_EQ(level->TileAt({3, 1}).kind, K::Floor);

    // A "B" belongs to no group and reads as 0, so an empty cell needs a value of its own,
    // kNoBrick. Testing for 0 would not find empty cells.
    EXPECT_EQ(level->BrickAt({2, 3}), 0);
    EXPECT_EQ(level->BrickAt({1, 2}), 1);
    EXPECT_EQ(level->BrickAt({3, 1}), 2);
    EXPECT_EQ(level->BrickAt({4, 1}), 0);
    EXPECT_EQ(level->BrickAt({1, 1}), LevelFile::kNoBrick);

    ASSERT_EQ(level->Edges().size(), 2u);
    EXPECT_EQ(level->Edges()[0].kind, LevelFile::EdgeKind::Saw);
    EXPECT_TRUE(level->Edges()[0].big);
    // An edge is stored with one cell and a side, and the other cell follows from them: E adds 1
    // to x, N adds 1 to y. So (1, 1) E reaches (2, 1), and (2, 2) N reaches (2, 3).
    EXPECT_EQ(level->Edges()[0].OtherCell(), Vec2i(2, 1));
    EXPECT_EQ(level->Edges()[1].kind, LevelFile::EdgeKind::Door);
    EXPECT_EQ(level->Edges()[1].OtherCell(), Vec2i(2, 3));
}

TEST(LevelFileTest, GroupsWithoutAnEntryGetTheDefaultSequence) {
    ContentErrors errors;
    auto level = LevelFile::FromJson(GoodLevel(), "good.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    // The groups come from the bricks on the board, not from the "groups" list: 1 is here without
    // an entry, and the ungrouped bricks, which read as 0, are not.
    EXPECT_THAT(level->BrickGroups(), ElementsAre(1, 2));
    EXPECT_THAT(level->Sequence(2), ElementsAre(Brick::Direction::Right, Brick::Direction::Down));
    EXPECT_THAT(level->Sequence(1), ElementsAre(Brick::Direction::Up));
}

TEST(LevelFileTest, KeepsThePackNotes) {
    json doc = GoodLevel();
    // The solution has five letters and the optimum is 4. Both are kept as written; the reader
    // does not check one against the other.
    doc.merge_patch(json::parse(R"({"name": "Sawmill 3", "optimum": 4, "solution": "RULDU"})"));
    ContentErrors errors;
    auto level = LevelFile::FromJson(doc, "notes.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    EXPECT_EQ(level->Name(), "Sawmill 3");
    EXPECT_EQ(level->Optimum(), 4);
    EXPECT_EQ(level->Solution(), "RULDU");
}

TEST(LevelFileTest, ReadsTheTutorialGestures) {
    json doc = GoodLevel();
    doc["tutorial"] =
        json::parse(R"({"directions": [[1, 0], [0, -1]], "anchors": [[0.5, 0.3], [0.5, 0.6]]})");
    ContentErrors errors;
    auto level = LevelFile::FromJson(doc, "tutorial.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    // ElementsAre also checks the order, so the gestures and anchors must stay as listed.
    EXPECT_THAT(level->TutorialDirections(), ElementsAre(Vec2(1, 0), Vec2(0, -1)));
    EXPECT_THAT(level->TutorialAnchors(), ElementsAre(Vec2(0.5f, 0.3f), Vec2(0.5f, 0.6f)));
}

TEST(LevelFileTest, OptionalFieldsMayBeLeftOut) {
    ContentErrors errors;
    // These four fields are enough for a level, and 1 x 1 is the smallest size allowed.
    auto level = LevelFile::FromJson(json::parse(R"({"scene": "Tiny", "size": [1, 1], "floor": ["."],
                                                     "bricks": ["B"]})"),
                                     "tiny.json", errors);
    ASSERT_TRUE(level) << ToString(errors);
    EXPECT_FALSE(level->AnimateAppearance());
    EXPECT_TRUE(level->Edges().empty());
    // -1 stands for an optimum that was not given. It cannot be mistaken for a given one, as a
    // file may only hold 0 or more.
    EXPECT_EQ(level->Optimum(), -1);
    EXPECT_TRUE(level->TutorialDirections().empty());
}

// One mistake and the report it must produce. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores. The place has to match in full, the reason
// only in part. A merge patch replaces an array whole, so a patch to "floor" or "edges" has to
// spell out all of it.
struct BadCase {
    const char* name;
    const char* patch; // merged into the good level (null values remove a key)
    const char* where;
    const char* reason;
};

// Each row must cause one error only. A bad size, for instance, must not also bring complaints
// about the rows that no longer fit it. Rows and columns are counted from 1 and given with their
// coordinate, y being height + 1 - row, so row 3 of 3 is y = 1; entries of edges, groups and
// gestures are counted from 0. The oversized numbers would wrap to acceptable ones: -4294967293 to
// 3, 4294967298 to 2.
const BadCase kBadCases[] = {
    {"MissingScene", R"({"scene": null})", "scene", "missing"},
    {"EmptyScene", R"({"scene": ""})", "scene", "scene's name"},
    {"UnknownField", R"({"floors": []})", "floors", "unknown field"},
    {"SizeTooWide", R"({"size": [16, 3]})", "size", "width 16 is outside 1..15"},
    {"SizeZeroHigh", R"({"size": [4, 0]})", "size", "height 0 is outside 1..15"},
    {"SizeNotAPair", R"({"size": [4]})", "size", "expected [width, height]"},
    // Numbers wider than an int are out of range, never wrapped into it (4294967301 would wrap to 5).
    {"SizeWiderThanAnInt", R"({"size": [4294967301, 3]})", "size", "width 4294967301 is outside 1..15"},
    {"SizeBelowAnInt", R"({"size": [4, -4294967293]})", "size", "height -4294967293 is outside 1..15"},
    {"EdgeCoordinateWiderThanAnInt", R"({"edges": [{"kind": "saw", "x": 4294967297, "y": 2, "side": "E"}]})",
     "edges[0].x", "4294967297 is outside"},
    {"GroupIdWiderThanAnInt", R"({"groups": [{"id": 4294967298}]})", "groups[0].id", "from 1 to 9"},
    {"OptimumWiderThanAnInt", R"({"optimum": 4294967301})", "optimum", "0 or more"},
    {"TooFewRows", R"({"floor": ["....", "...."]})", "floor", "has 2 rows, expected 3"},
    {"RowTooShort", R"({"floor": ["....", "...", "...."]})", "floor row 2 (y = 2)",
     "has 3 columns, expected 4"},
    {"RowTooLong", R"({"bricks": ["....", "....", "....."]})", "bricks row 3 (y = 1)",
     "has 5 columns, expected 4"},
    {"RowNotAString", R"({"bricks": ["....", 7, "...."]})", "bricks row 2 (y = 2)", "expected a string"},
    {"UnknownFloorCharacter", R"({"floor": ["....", "..x.", "...."]})",
     "floor row 2 (y = 2), column 3 (x = 3)", "unknown floor character 'x'"},
    {"UnknownBrickCharacter", R"({"bricks": ["b...", "....", "...."]})",
     "bricks row 1 (y = 3), column 1 (x = 1)", "unknown brick character 'b'"},
    {"BrickOnWall", R"({"floor": ["....", "....", "...#"]})", "bricks row 3 (y = 1), column 4 (x = 4)",
     "a brick on a wall"},
    {"EdgeCellOutside", R"({"edges": [{"kind": "saw", "x": 0, "y": 2, "side": "E"}]})", "edges[0]",
     "cell (0, 2) is outside the inner board 4 x 3"},
    {"EdgeOnEastBorder", R"({"edges": [{"kind": "saw", "x": 4, "y": 2, "side": "E"}]})", "edges[0]",
     "side E of (4, 2) is on the border"},
    {"EdgeOnNorthBorder", R"({"edges": [{"kind": "door", "x": 1, "y": 3, "side": "N"}]})", "edges[0]",
     "side N of (1, 3) is on the border"},
    {"EdgeTwiceOnOneSide",
     R"({"edges": [{"kind": "saw", "x": 1, "y": 1, "side": "E"}, {"kind": "door", "x": 1, "y": 1, "side": "E"}]})",
     "edges[1]", "already has edges[0]"},
    {"EdgeUnknownKind", R"({"edges": [{"kind": "laser", "x": 1, "y": 1, "side": "E"}]})", "edges[0].kind",
     "expected \"saw\" or \"door\""},
    {"EdgeUnknownSide", R"({"edges": [{"kind": "saw", "x": 1, "y": 1, "side": "W"}]})", "edges[0].side",
     "expected \"E\""},
    {"EdgeMissingY", R"({"edges": [{"kind": "saw", "x": 1, "side": "E"}]})", "edges[0].y", "whole-number"},
    {"BigDoor", R"({"edges": [{"kind": "door", "x": 1, "y": 1, "side": "E", "big": true}]})", "edges[0].big",
     "only a saw"},
    {"GroupIdOutOfRange", R"({"groups": [{"id": 10, "sequence": ["Up"]}]})", "groups[0].id", "from 1 to 9"},
    {"GroupListedTwice", R"({"groups": [{"id": 2}, {"id": 2}]})", "groups[1].id", "group 2 is listed twice"},
    {"GroupUnknownDirection", R"({"groups": [{"id": 2, "sequence": ["Up", "North"]}]})",
     "groups[0].sequence[1]", "expected \"Up\", \"Right\", \"Down\" or \"Left\""},
    {"AnimateNotABool", R"({"animateAppearance": 1})", "animateAppearance", "expected true or false"},
    {"NameNotAString", R"({"name": 3})", "name", "expected a string"},
    {"OptimumNegative", R"({"optimum": -2})", "optimum", "0 or more"},
    {"SolutionWithOtherLetters", R"({"solution": "RUX"})", "solution", "letters U R D L"},
    {"TutorialNotAnObject", R"({"tutorial": [[1, 0]]})", "tutorial", "expected an object"},
    {"TutorialWithoutGestures", R"({"tutorial": {"directions": []}})", "tutorial.directions", "one or more"},
    {"TutorialGestureNotAPair", R"({"tutorial": {"directions": [[1, 0], [1]]}})", "tutorial.directions[1]",
     "two numbers"},
    {"TutorialAnchorNotAPair", R"({"tutorial": {"directions": [[1, 0]], "anchors": [["a", 0]]}})",
     "tutorial.anchors[0]", "two numbers"},
    {"TutorialUnknownField", R"({"tutorial": {"directions": [[1, 0]], "speed": 2}})", "tutorial.speed",
     "unknown field"},
};

// Only gives the test its parameter type; there is no shared set-up, as each run builds its own
// document.
class LevelFileBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelFileBadTest, NamesTheFileThePlaceAndTheReason) {
    const BadCase& c = GetParam();
    json doc = GoodLevel();
    // A null in the patch removes the key, which is how the missing scene is made.
    doc.merge_patch(json::parse(c.patch));
    ContentErrors errors;
    auto level = LevelFile::FromJson(doc, "content/levels/bad.json", errors);
    EXPECT_FALSE(level);
    // Exactly one error, so that a single mistake does not set off others. ASSERT stops the test
    // before errors[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 1u) << ToString(errors);
    EXPECT_EQ(errors[0].file, "content/levels/bad.json");
    EXPECT_EQ(errors[0].where, c.where);
    EXPECT_THAT(errors[0].reason, HasSubstr(c.reason));
    EXPECT_THAT(errors[0].ToString(), HasSubstr("content/levels/bad.json: " + std::string(c.where)));
}

// Names each case after its row instead of a number, so a failure shows which mistake was not
// reported properly.
INSTANTIATE_TEST_SUITE_P(Cases, LevelFileBadTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileTest, ReportsEveryProblemAtOnce) {
    json doc = GoodLevel();
    // Three mistakes in separate fields: the character "?", a string where a bool belongs, and an
    // edge at x = 9 on a board 4 wide. The reader must go on after the first and list them all.
    doc.merge_patch(json::parse(R"({"floor": ["..?.", "....", "...."], "animateAppearance": "yes",
                                    "edges": [{"kind": "saw", "x": 9, "y": 1, "side": "E"}]})"));
    ContentErrors errors;
    EXPECT_FALSE(LevelFile::FromJson(doc, "many.json", errors));
    EXPECT_EQ(errors.size(), 3u) << ToString(errors);
}

TEST(LevelFileTest, MalformedJsonGivesLineAndColumn) {
    ContentErrors errors;
    // The array is still open when the "}" of the third line comes, so the parser stops before any
    // field can be checked.
    EXPECT_FALSE(LevelFile::Parse("{\"scene\": \"A\",\n \"size\": [1, 1,\n}", "broken.json", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, "broken.json");
    EXPECT_THAT(errors[0].ToString(), HasSubstr("line"));
}

// A number beyond a double's range stops the parser outside its syntax errors: it is placed by line
// and column like them, and none of its digits reach the message.
TEST(LevelFileTest, ANumberTooLargeToReadGivesLineAndColumnAndNotTheNumber) {
    const std::string digits(400, '9');
    // An integer, an exponent and a negative fraction, since a number can be written in each of
    // these forms and all must end in the same report.
    for (const std::string& number : {digits, std::string("1e400"), "-" + digits + ".5"}) {
        SCOPED_TRACE(number.substr(0, 10));
        ContentErrors errors;
        EXPECT_FALSE(
            LevelFile::Parse("{\"scene\": \"A\",\n  \"size\": [" + number + ", 3]}", "huge.json", errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "huge.json");
        // The number starts in column 12; the place is its last character.
        EXPECT_EQ(errors[0].where, "line 2, column " + std::to_string(11 + number.size()));
        EXPECT_EQ(errors[0].reason, "a number too large to be read");
        EXPECT_THAT(errors[0].ToString(), ::testing::Not(HasSubstr("999")));
    }
}

TEST(LevelFileTest, UnreadableFileIsNamed) {
    ContentErrors errors;
    // Load reads the file itself, so the path it was given is also the name in the error, where
    // FromJson and Parse are told a name.
    EXPECT_FALSE(LevelFile::Load("/nonexistent/level.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "/nonexistent/level.json");
}

} // namespace
