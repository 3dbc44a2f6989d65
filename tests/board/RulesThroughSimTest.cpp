// The board's rules played end to end through `kerf sim`: each case is a tiny
// level, a swipe sequence and the whole board it must end in, worked out by
// hand from the rules rather than read off the game. The levels live in
// data/rules/.
#include "KerfCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include <sys/wait.h>

using nlohmann::json;

namespace {

std::string RulesLevel(const std::string& name) {
    return std::string(KERF_TEST_DATA) + "/rules/" + name + ".json";
}

struct Cell {
    int x, y;
};

struct BrickAt {
    int x, y, group;
    const char* state;
};

BrickAt Board(int x, int y) {
    return {x, y, 0, "board"};
}
BrickAt Dropped(int x, int y) {
    return {x, y, 0, "dropped"};
}
BrickAt Dead(int x, int y) {
    return {x, y, 0, "dead"};
}
BrickAt Group(int x, int y, int group, const char* state = "board") {
    return {x, y, group, state};
}

struct RuleCase {
    const char* name;
    const char* level;
    const char* swipes;
    const char* status;
    int moves;
    std::vector<BrickAt> bricks;
    std::vector<std::pair<Cell, Cell>> connections; // smaller cell (row, then column) first
    std::vector<Cell> raisedSpikes;
    bool doorsClosed = true; // a level without doors still reports its doors closed
};

json CellJson(Cell c) {
    return json::array({c.x, c.y});
}

// The board as sim prints it, everything but the frame count.
json Expected(const RuleCase& c) {
    std::vector<BrickAt> bricks = c.bricks;
    std::sort(bricks.begin(), bricks.end(), [](const BrickAt& a, const BrickAt& b) {
        return std::tie(a.y, a.x, a.group) < std::tie(b.y, b.x, b.group);
    });
    json j{{"status", c.status}, {"moves", c.moves}};
    j["bricks"] = json::array();
    for (const BrickAt& b : bricks)
        j["bricks"].push_back({{"x", b.x}, {"y", b.y}, {"group", b.group}, {"state", b.state}});
    j["connections"] = json::array();
    for (const auto& [a, b] : c.connections)
        j["connections"].push_back(json::array({CellJson(a), CellJson(b)}));
    j["raisedSpikes"] = json::array();
    for (Cell s : c.raisedSpikes)
        j["raisedSpikes"].push_back(CellJson(s));
    j["doorsClosed"] = c.doorsClosed;
    return j;
}

const std::vector<RuleCase>& Cases() {
    static const std::vector<RuleCase> cases = {
        // ---- Passes, rollback and collision repair ----
        // Front first: the rear brick follows and stops one cell behind.
        {"FollowerStopsBehind", "follow_front_first", "R", "playing", 1, {Board(4, 1), Board(5, 1)}, {}, {}},
        // The loose brick first drops onto the figure, then follows its top
        // brick into the cell it vacates; the figure's tail is barred by the
        // door and the whole figure steps back onto the follower, which
        // collision repair sends back. The loose brick's step still made the
        // first pass move, so the swipe counts.
        {"RolledBackFigureSendsItsFollowerBack",
         "rollback_follower",
         "DR",
         "playing",
         2,
         {Board(2, 1), Board(3, 1), Board(4, 1), Board(3, 2), Board(4, 2)},
         {{{2, 1}, {3, 1}}, {{3, 1}, {4, 1}}, {{4, 1}, {4, 2}}},
         {}},

        // ---- Saws and cutting ----
        // Down into the cell east of the saw is allowed; the saw then bars
        // the west brick going east and the east brick going west.
        {"SawBarsItsSideBothWaysOnly",
         "saw_both_ways",
         "DRL",
         "playing",
         3,
         {Board(1, 1), Board(3, 1), Board(4, 1)},
         {},
         {}},
        // Stopped short of a saw across its row and passing under a saw along
        // the next line: the pair is not cut.
        {"SawsTheFigureDoesNotSlideAlongLeaveItWhole",
         "saw_bars_without_cut",
         "R",
         "playing",
         1,
         {Board(3, 1), Board(4, 1)},
         {{{3, 1}, {4, 1}}},
         {}},
        // The wall holds the top brick; once the saw cuts the pair, the bottom
        // brick slides on to the border.
        {"CutFreesThePieceHeldBackByItsPartner",
         "cut_frees_piece",
         "R",
         "playing",
         1,
         {Board(5, 1), Board(2, 2)},
         {},
         {}},
        // A square loses one column's join first and stays one figure; only
        // the second cut splits it, and the free bottom pair slides on.
        {"SquareSplitsOnlyAtItsSecondCut",
         "square_cut",
         "R",
         "playing",
         1,
         {Board(5, 1), Board(6, 1), Board(4, 2), Board(5, 2)},
         {{{5, 1}, {6, 1}}, {{4, 2}, {5, 2}}},
         {}},

        // A join lying across a saw at the start is cut in place: nothing
        // moves before the player's first swipe.
        {"JoinAcrossASawAtTheStartIsCutInPlace",
         "cut_at_start",
         "",
         "playing",
         0,
         {Board(1, 2), Board(2, 2)},
         {},
         {}},

        // ---- Finish holes ----
        // Each drop's repeat move carries the next brick into the hole.
        {"FollowersDropOneAfterAnother",
         "hole_chain",
         "R",
         "complete",
         1,
         {Dropped(6, 1), Dropped(6, 1), Dropped(6, 1)},
         {},
         {}},
        // Only a brick at rest on a hole drops; one sliding over it goes on.
        {"BrickSlidesOverAHole", "hole_crossed", "R", "playing", 1, {Board(4, 1)}, {}, {}},
        {"FigureHalfOnAHoleStays",
         "figure_half_on_hole",
         "R",
         "playing",
         1,
         {Board(3, 1), Board(3, 2)},
         {{{3, 1}, {3, 2}}},
         {}},
        {"FigureWhollyOnHolesDrops",
         "figure_on_two_holes",
         "R",
         "complete",
         1,
         {Dropped(3, 1), Dropped(3, 2)},
         {},
         {}},
        // The pair rests half on the hole; the cut's repeat move takes the
        // top brick on, and the bottom one, alone now, drops.
        {"CutPieceLeftOnAHoleDrops",
         "cut_drops_piece_on_hole",
         "R",
         "playing",
         1,
         {Dropped(2, 1), Board(3, 2)},
         {},
         {}},

        // ---- Spikes ----
        // As above with spikes that rose in the move: the lone piece dies at
        // the repeat move's spike test.
        {"CutPieceLeftOnRaisedSpikesDies",
         "cut_kills_piece_on_spike",
         "R",
         "failed",
         1,
         {Dead(2, 1), Board(3, 2)},
         {},
         {}},
        // Raised at start: the first move lowers them under the brick; the
        // second, which does not move that brick, raises them again.
        {"SpikesRiseUnderARestingBrick",
         "spike_rises_under_rest",
         "RD",
         "failed",
         2,
         {Dead(3, 1), Board(3, 2)},
         {},
         {}},
        // The wall swipe moves nothing and toggles nothing; the next move
        // swaps both cells.
        {"OnlyCountedMovesToggleSpikes",
         "spike_toggle_counted",
         "LU",
         "playing",
         1,
         {Board(1, 3)},
         {},
         {{3, 3}}},
        {"FigureHalfOnRaisedSpikesSurvives",
         "spike_half_figure",
         "R",
         "playing",
         1,
         {Board(3, 1), Board(3, 2)},
         {{{3, 1}, {3, 2}}},
         {{3, 1}}},
        {"FigureWhollyOnRaisedSpikesDies",
         "spike_whole_figure",
         "R",
         "failed",
         1,
         {Dead(3, 1), Dead(3, 2)},
         {},
         {}},

        // ---- Doors and keys ----
        // Both doors bar from either side; the brick crossing the key opens
        // them, but the move already resolved keeps the west brick barred.
        {"KeyOpensDoorsFromTheNextMoveOn",
         "door_both_ways",
         "RLDR",
         "playing",
         3,
         {Board(1, 1), Board(4, 1)},
         {},
         {},
         false},
        {"OpenDoorLetsTheBrickThrough",
         "door_both_ways",
         "RLDRR",
         "playing",
         4,
         {Board(3, 1), Board(4, 1)},
         {},
         {},
         false},

        // ---- Direction buttons ----
        // Each landing pushes the brick back west without a turn: the spikes
        // toggle on the two swipes only, and the second landing presses the
        // button again because it was released in between.
        {"DirectionButtonPushesWithoutATurn",
         "direction_button",
         "RR",
         "playing",
         2,
         {Board(1, 1)},
         {},
         {{3, 2}}},
        // Barred bricks stop too: a wall swipe is the first press of the
        // button the brick starts on.
        {"ButtonUnderAStartingBrickActsAtTheFirstStop",
         "button_pressed_at_start",
         "L",
         "playing",
         0,
         {Board(1, 3)},
         {},
         {}},
        {"PushIntoAHoleCompletes", "button_push_into_hole", "R", "complete", 1, {Dropped(3, 3)}, {}, {}},
        // The swipe raised the spikes; the push, not counted, leaves them up.
        {"PushOntoRaisedSpikesKills", "push_onto_spike", "R", "failed", 1, {Dead(3, 3)}, {}, {}},
        // Buttons are taken south row first: the push north starts and the
        // west push, made while bricks travel, is ignored.
        {"SecondPushOfOneProcessingIsIgnored",
         "two_direction_buttons",
         "R",
         "playing",
         1,
         {Board(3, 2), Board(3, 3)},
         {},
         {}},

        // ---- Group buttons and group bricks ----
        // The wall swipe presses the button (group east); one brick leaving it
        // as another arrives is no release; leaving empty and coming back is
        // (group west).
        {"ButtonHandedOverStaysPressed",
         "button_handover",
         "DRLR",
         "playing",
         3,
         {Board(3, 1), Board(4, 1), Group(1, 2, 1)},
         {},
         {}},
        // Up, then east, then up again; swipes never move the group brick.
        {"GroupWalksItsSequence",
         "group_sequence",
         "RLRLR",
         "playing",
         5,
         {Board(4, 1), Group(4, 4, 1)},
         {},
         {}},
        {"GroupBrickDyingOnSpikesDoesNotFail",
         "group_dies_on_spike",
         "R",
         "playing",
         1,
         {Board(4, 1), Group(3, 3, 1, "dead")},
         {},
         {}},
        // With the group brick gone, the last ordinary brick completes.
        {"LevelCompletesWithoutTheDeadGroupBrick",
         "group_dies_on_spike",
         "RU",
         "complete",
         2,
         {Dropped(4, 2), Group(3, 3, 1, "dead")},
         {},
         {}},
        {"GroupBrickRestsOnAHole",
         "group_on_hole",
         "RL",
         "playing",
         2,
         {Group(2, 1, 1), Board(3, 1)},
         {},
         {}},
        {"DirectionAndGroupButtonsActTogether",
         "two_buttons_together",
         "R",
         "playing",
         1,
         {Board(4, 2), Group(2, 3, 1), Board(4, 3)},
         {},
         {}},

        // ---- Bricks leaving the board ----
        // The group brick's button is first pressed when the last ordinary
        // brick stops on the hole; the push must not carry the sinking
        // brick off it.
        {"SinkingBrickIsNotPushedOffItsHole",
         "leaving_brick_not_pushed",
         "R",
         "complete",
         1,
         {Dropped(4, 1), Group(2, 2, 1)},
         {},
         {}},
        {"DyingBrickIsNotPushedOffItsSpikes",
         "dying_brick_not_pushed",
         "R",
         "failed",
         1,
         {Dead(4, 1), Group(2, 2, 1)},
         {},
         {}},
    };
    return cases;
}

class RulesThroughSimTest : public testing::TestWithParam<RuleCase> {};

TEST_P(RulesThroughSimTest, EndsOnTheBoardWorkedOutByHand) {
    const RuleCase& c = GetParam();
    const std::string swipes = *c.swipes ? std::string(" --swipes ") + c.swipes : "";
    const CommandRun run = Kerf("sim " + ShellQuote(RulesLevel(c.level)) + swipes);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    json got = json::parse(run.out);
    got.erase("frames");
    EXPECT_EQ(got, Expected(c)) << c.level << " --swipes " << c.swipes;
}

INSTANTIATE_TEST_SUITE_P(Rules, RulesThroughSimTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.name);
                         });

// The fewest swipes, worked out by hand, and the solution replayed.
struct SolveCase {
    const char* level;
    bool solvable;
    int moves;
};

class RulesSolveTest : public testing::TestWithParam<SolveCase> {};

TEST_P(RulesSolveTest, FindsTheFewestSwipes) {
    const SolveCase& c = GetParam();
    const CommandRun run = Kerf("solve " + ShellQuote(RulesLevel(c.level)));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json j = json::parse(run.out);
    ASSERT_EQ(j["solvable"], c.solvable) << run.out;
    if (!c.solvable) return;
    EXPECT_EQ(j["moves"], c.moves) << run.out;
    const CommandRun replay =
        Kerf("sim " + ShellQuote(RulesLevel(c.level)) + " --swipes " + j["swipes"].get<std::string>());
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(json::parse(replay.out)["status"], "complete") << replay.out;
}

// Only the first swipe east is possible; the brick the cut leaves in row 2
// must come round by west and south to stop against the wall on the hole.
// A brick can never come to rest on a hole it can only slide across, and a
// figure can never stand wholly on a single hole.
INSTANTIATE_TEST_SUITE_P(Rules, RulesSolveTest,
                         testing::Values(SolveCase{"cut_drops_piece_on_hole", true, 4},
                                         SolveCase{"group_dies_on_spike", true, 2},
                                         SolveCase{"hole_crossed", false, 0},
                                         SolveCase{"figure_half_on_hole", false, 0}),
                         [](const testing::TestParamInfo<SolveCase>& info) {
                             std::string name = info.param.level;
                             std::erase(name, '_');
                             return name;
                         });

} // namespace
