// How deep a level is: the graph of boards the real board maps (`kerf solve
// --graph`) against the quick model's, the figures read off it on a board
// small enough to count by hand, and the rules the packs are held to.
#include "Drafts.h"
#include "levelgen/DepthRules.h"
#include "levelgen/GridModel.h"
#include "levelgen/LevelDraft.h"
#include "levelgen/LevelFigures.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/SwipeGraph.h"
#include "tools/levelgen/LevelJudge.h"
#include "tools/levelgen/RealSolver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// One brick in the south-west corner, the hole in the south-east corner:
// the brick can stand in three places, and R wins at once.
LevelDraft Corner() {
    return Draft({".....", ".....", ".....", ".....", "....O"},
                 {".....", ".....", ".....", ".....", "B...."});
}

// A figure over a saw, a loose brick and walls: enough for the two graphs to differ if either were wrong.
LevelDraft Workshop() {
    return Draft({".....", "....#", ".....", "#....", "....O"}, {".BB..", ".....", ".....", ".....", "B...."},
                 json{{"edges", json::array({json{{"kind", "saw"}, {"x", 2}, {"y", 3}, {"side", "E"}}})}});
}

std::optional<RealSolver::Exploration> ExploreWithRealBoard(const LevelDraft& draft) {
    const auto path =
        std::filesystem::temp_directory_path() / ("depth-test-" + std::to_string(getpid()) + ".json");
    std::ofstream(path, std::ios::binary) << draft.ToFileText();
    auto e = RealSolver(KERF_BINARY).Explore(path.string(), 12, 2000, 2);
    std::filesystem::remove(path);
    return e;
}

SwipeGraph RealGraph(const LevelDraft& draft) {
    const auto e = ExploreWithRealBoard(draft);
    EXPECT_TRUE(e) << "kerf solve --graph gave no answer";
    std::string error;
    auto g = e ? SwipeGraph::FromSolver(e->graph, error) : std::nullopt;
    EXPECT_TRUE(g) << error;
    return g ? *g : SwipeGraph::FromModel(GridModel(*draft.Check(error)), 0, 0);
}

} // namespace

TEST(SwipeGraph, RealBoardAndQuickModelMapTheSameBoards) {
    for (const LevelDraft& draft : {Corner(), Workshop()}) {
        std::string error;
        const auto level = draft.Check(error);
        ASSERT_TRUE(level) << error;
        const SwipeGraph real = RealGraph(draft);
        const SwipeGraph model = SwipeGraph::FromModel(GridModel(*level), 12, 2000);
        ASSERT_TRUE(real.Optimum());
        EXPECT_EQ(real.Optimum(), model.Optimum()) << draft.Drawing();
        EXPECT_EQ(real.OptimalSolutions(100), model.OptimalSolutions(100)) << draft.Drawing();
        const auto solution = real.OptimalSolutions(1).front();
        const auto a = LevelFigures::Measure(real, solution, *real.Optimum(), *real.Optimum() + 2).ToJson();
        const auto b = LevelFigures::Measure(model, solution, *real.Optimum(), *real.Optimum() + 2).ToJson();
        EXPECT_EQ(a, b) << draft.Drawing();
    }
}

TEST(SwipeGraph, RealBoardReportsEveryBoardAndSwipe) {
    const SwipeGraph g = RealGraph(Corner());
    int playing = 0, won = 0;
    for (int i = 0; i < g.Size(); ++i) {
        const auto& b = g.At(i);
        if (b.kind == SwipeGraph::Kind::Won) ++won;
        if (b.kind != SwipeGraph::Kind::Playing) continue;
        ++playing;
        ASSERT_TRUE(b.expanded);
        for (int t : b.next)
            EXPECT_NE(t, SwipeGraph::kNone) << "a swipe of board " << i << " is missing";
    }
    EXPECT_EQ(playing, 3);
    EXPECT_EQ(won, 1);
    EXPECT_TRUE(g.Whole());
    // From the start, U and L are blocked: they lead back to the start and count nothing.
    EXPECT_EQ(g.At(0).next[2], 0);
    EXPECT_FALSE(g.At(0).counted[2]);
    EXPECT_EQ(g.At(g.At(0).next[1]).kind, SwipeGraph::Kind::Won);
}

// Worked by hand: from the corner A, R wins, U goes to B (north-west);
// from B, R goes to C (north-east) and D back to A; from C, D wins and L
// goes back to B. Every other swipe is blocked.
TEST(LevelFigures, CountedByHandOnTheCornerBoard) {
    const LevelFigures f = LevelFigures::Measure(RealGraph(Corner()), "R", 1, 3);
    EXPECT_NEAR(f.randomWin, 15.0 / 32, 1e-9);
    EXPECT_NEAR(f.changingWin, 3.0 / 4, 1e-9);
    EXPECT_EQ(f.decisions, 1); // U would reach a new board
    EXPECT_EQ(f.reachable, 3);
    EXPECT_EQ(f.withinOptimum, 2);
    EXPECT_FALSE(f.cutsJoin);
    // Everything that starts R wins at once; U R D wins in three; circles starting D or L get there too.
    EXPECT_THAT(f.patternWins, ::testing::IsSupersetOf({"RDLU", "RULD", "RU", "RD", "URDL", "DLUR"}));
    EXPECT_THAT(f.patternWins, ::testing::Not(::testing::Contains("UL")));
}

TEST(LevelFigures, SeesTheSawCutAFigure) {
    const SwipeGraph g = RealGraph(Workshop());
    bool anyCut = false;
    for (const auto& s : g.OptimalSolutions(50))
        anyCut = anyCut || LevelFigures::Measure(g, s, *g.Optimum(), 0).cutsJoin;
    EXPECT_TRUE(anyCut) << Workshop().Drawing();
    EXPECT_FALSE(LevelFigures::Measure(RealGraph(Corner()), "R", 1, 3).cutsJoin);
}

namespace {

// A graph drawn by hand, in the solver's words. Two bricks, A west of B,
// B against the east wall. From the start (0), U drops B at once but
// leaves A stuck for good (1); R parks A against B (2), U then drops B and
// lifts A (3), and R drops A. D and L do nothing at the start.
SwipeGraph Parked() {
    const auto playing = [](int cost, json bricks) {
        return json{{"kind", "playing"},
                    {"cost", cost},
                    {"expanded", true},
                    {"bricks", bricks},
                    {"connections", json::array()}};
    };
    const json graph = {
        {"whole", true},
        {"boards", json::array({playing(0, {{1, 1, 0}, {3, 1, 0}}), playing(1, {{1, 5, 0}}),
                                playing(1, {{2, 1, 0}, {3, 1, 0}}), playing(2, {{2, 5, 0}}),
                                json{{"kind", "won"}, {"cost", 3}, {"expanded", false}}})},
        {"swipes",
         json::array({json{0, "U", 1, 1}, json{0, "R", 2, 1}, json{0, "D", 0, 0}, json{0, "L", 0, 0},
                      json{1, "U", 1, 0}, json{1, "R", 1, 0}, json{1, "D", 1, 0}, json{1, "L", 1, 0},
                      json{2, "U", 3, 1}, json{2, "R", 2, 0}, json{2, "D", 2, 0}, json{2, "L", 0, 1},
                      json{3, "U", 3, 0}, json{3, "R", 4, 1}, json{3, "D", 3, 0}, json{3, "L", 3, 0}})}};
    std::string error;
    auto g = SwipeGraph::FromSolver(graph, error);
    EXPECT_TRUE(g) << error;
    return *g;
}

} // namespace

// Worked by hand on Parked(): the drop-the-most habit swipes U at once and
// is stuck for good; the one shortest way parks A against B first.
TEST(LevelFigures, HabitsAndSlipsCountedByHandOnAParkedBrick) {
    const SwipeGraph g = Parked();
    ASSERT_EQ(g.Optimum(), 3);
    EXPECT_EQ(LevelFigures::GreedyChoices(g, 0), std::vector<int>{1});
    EXPECT_EQ(LevelFigures::GreedyChoices(g, 2), std::vector<int>{3}) << "L drops nothing";
    const LevelFigures f = LevelFigures::Measure(g, "RUR", 3, 5);
    EXPECT_DOUBLE_EQ(f.greedyWin, 0);
    EXPECT_TRUE(f.greedyTrap);
    EXPECT_TRUE(f.firstSwipeLoses);
    EXPECT_EQ(f.losingSteps, 1);
    EXPECT_EQ(f.worstCost, LevelFigures::kLoses);
    EXPECT_EQ(f.optimalSolutions, 1);
    EXPECT_TRUE(f.blocker) << "A rests against B, and B drops later";
    EXPECT_EQ(f.lonelySwipes, 1) << "the last R, with A alone";
    EXPECT_EQ(f.decisions, 1);
    EXPECT_EQ(f.keyDecisions, 1);
    EXPECT_DOUBLE_EQ(f.deadShare, 0.25);
    EXPECT_EQ(f.startPieces, 2);
    // From board 2 on, the habit wins: U drops B, R drops A.
    const auto fromParked = LevelFigures::Path(g, "RUR");
    EXPECT_EQ(fromParked, (std::vector<int>{0, 2, 3, 4}));
}

// A bound on the boards leaves some unexpanded: what lies past them is
// unknown, so they are not lost and neither is a board that reaches them.
TEST(SwipeGraph, ABoardPastTheBoundIsNotLost) {
    const json graph = {
        {"whole", false},
        {"boards",
         json::array({json{{"kind", "playing"}, {"cost", 0}, {"expanded", true}, {"bricks", {{1, 1, 0}}}},
                      json{{"kind", "playing"}, {"cost", 1}, {"expanded", true}, {"bricks", {{1, 2, 0}}}},
                      json{{"kind", "playing"}, {"cost", 2}, {"expanded", false}, {"bricks", {{1, 3, 0}}}},
                      json{{"kind", "failed"}, {"cost", 1}, {"expanded", false}}})},
        {"swipes", json::array({json{0, "U", 1, 1}, json{0, "R", 3, 1}, json{1, "U", 2, 1}})}};
    std::string error;
    const auto g = SwipeGraph::FromSolver(graph, error);
    ASSERT_TRUE(g) << error;
    const auto lost = g->Lost(g->CostToWin());
    EXPECT_EQ(lost, (std::vector<bool>{false, false, false, true}));
}

TEST(LevelFigures, RotationsAndSymmetricSolutions) {
    struct Case {
        const char* swipes;
        bool rotation;
    };
    for (const Case& c : std::vector<Case>{{"URD", true},
                                           {"ULDR", true},
                                           {"LURDL", true},
                                           {"UR", false},
                                           {"URU", false},
                                           {"URDR", false},
                                           {"UUR", false}})
        EXPECT_EQ(LevelFigures::IsRotation(c.swipes), c.rotation) << c.swipes;
    EXPECT_EQ(LevelFigures::Canonical("URRD"), LevelFigures::Canonical("RDDL")); // turned a quarter
    EXPECT_EQ(LevelFigures::Canonical("URRD"), LevelFigures::Canonical("ULLD")); // mirrored
    EXPECT_EQ(LevelFigures::Canonical("URRD"), LevelFigures::Canonical("DLLU")); // turned half
    EXPECT_NE(LevelFigures::Canonical("URRD"), LevelFigures::Canonical("URDD"));
}

TEST(LevelJudge, TakesAwayWhatAChapterTeaches) {
    const LevelDraft d =
        Draft({"..k..", "#^_..", ".....", ".1...", "....O"}, {".....", ".....", ".....", ".....", "B...."},
              json{{"edges", json::array({json{{"kind", "door"}, {"x", 4}, {"y", 1}, {"side", "E"}}})}});
    EXPECT_EQ(LevelGenerator::KindsPresent(d),
              (std::vector<std::string>{"walls", "doors", "spikes", "groups"}));
    const auto noKey = LevelGenerator::WithoutTaught(d, "doors");
    ASSERT_TRUE(noKey);
    EXPECT_EQ(noKey->FloorAt(3, 5), '.');
    EXPECT_EQ(noKey->Edges().size(), 1u) << "the doors stay, shut for good";
    const auto walled = LevelGenerator::WithoutTaught(d, "spikes");
    ASSERT_TRUE(walled);
    EXPECT_EQ(walled->FloorAt(2, 4), '#');
    EXPECT_EQ(walled->FloorAt(3, 4), '#');
    EXPECT_FALSE(LevelGenerator::WithoutTaught(d, "figures")) << "nothing to take away";
}

namespace {

json Passing() {
    return json{{"limit", 7},
                {"patternWins", json::array()},
                {"randomWin", 0.01},
                {"changingWin", 0.1},
                {"decisions", 4},
                {"reachable", 40},
                {"withinOptimum", 20},
                {"cutsJoin", true},
                {"whole", true},
                {"greedyWin", 0.01},
                {"greedyTrap", true},
                {"worstCost", 3},
                {"losingSteps", 0},
                {"firstSwipeLoses", false},
                {"optimalSolutions", 2},
                {"blocker", true},
                {"lonelySwipes", 2},
                {"startPieces", 2},
                {"elements", {{"walls", true}, {"saws", true}}}};
}

struct RuleCase {
    const char* name;
    std::function<void(json&)> change;
    DepthRules::Place place;
    const char* broken; // nullptr: passes
};

} // namespace

TEST(DepthRules, EachRuleCatchesItsFault) {
    const auto set = [](const char* key, json v) { return [=](json& m) { m[key] = v; }; };
    const std::vector<RuleCase> cases = {
        {"passing", [](json&) {}, {}, nullptr},
        {"a circle wins", set("patternWins", json::array({"URDL"})), {}, "pattern URDL"},
        {"random swipes win", set("randomWin", 0.05), {}, "random swipes win"},
        {"changing swipes win", set("changingWin", 0.2), {}, "board-changing"},
        {"a chapter's first may be easier", set("changingWin", 0.2), {false, true}, nullptr},
        {"not on a first past 30 %", set("changingWin", 0.3), {false, true}, "board-changing"},
        {"too few decisions", set("decisions", 3), {}, "real decisions"},
        {"too few boards", set("reachable", 19), {}, "reachable boards"},
        {"walls change nothing", [](json& m) { m["elements"]["walls"] = false; }, {}, "walls change nothing"},
        {"the saw only walls", set("cutsJoin", false), {}, "cut"},
        {"solvable without its key",
         set("withoutNew", json{{"kind", "doors"}, {"solvable", true}}),
         {false, true},
         "without its doors"},
        {"dropping the most wins", set("greedyWin", 0.05), {}, "dropping the most wins"},
        {"dropping the most is always right", set("greedyTrap", false), {}, "never leaves the shortest way"},
        {"three shortest solutions", set("optimalSolutions", 3), {}, "3 shortest solutions"},
        {"no brick held up", set("blocker", false), {}, "holds another up"},
        {"a clean-up tour", set("lonelySwipes", 3), {}, "one figure left"},
        {"a first swipe loses", set("firstSwipeLoses", true), {}, "first swipe loses"},
        {"no slip costs", set("worstCost", 2), {}, "no wrong swipe costs more than 2"},
        {"a slip that loses is tension",
         [](json& m) { m["worstCost"] = LevelFigures::kLoses, m["losingSteps"] = 1; },
         {},
         nullptr},
        {"early chapters may be calm", set("worstCost", 1), {false, false, false}, nullptr},
        {"one piece: a maze, not a habit",
         [](json& m) {
             m["startPieces"] = 1, m["greedyWin"] = 0.5, m["blocker"] = false, m["lonelySwipes"] = 5;
         },
         {},
         nullptr},
        {"a lesson may be a pattern", set("patternWins", json::array({"URDL"})), {true, false}, nullptr},
        {"and greedy", set("greedyWin", 1.0), {true, false}, nullptr},
        {"but must have its boards", set("reachable", 3), {true, false}, "reachable boards"},
    };
    for (const RuleCase& c : cases) {
        json m = Passing();
        c.change(m);
        const auto broken = DepthRules::Broken(m, "URRDL", 5, c.place);
        if (!c.broken) {
            EXPECT_TRUE(broken.empty()) << c.name << ": " << (broken.empty() ? "" : broken.front());
            continue;
        }
        ASSERT_EQ(broken.size(), 1u) << c.name;
        EXPECT_THAT(broken.front(), HasSubstr(c.broken)) << c.name;
    }
    EXPECT_FALSE(DepthRules::Broken(Passing(), "URDLU", 5, {}).empty()) << "a pure rotation";
    EXPECT_EQ(DepthRules::DecisionsNeeded(5), 4);
    EXPECT_EQ(DepthRules::DecisionsNeeded(4), 3);
}

TEST(DepthRules, PackSolutionsAndTheCurve) {
    std::vector<std::string> solutions(30, "");
    for (std::size_t i = 0; i < solutions.size(); ++i)
        solutions[i] = std::string(i + 1, 'U') + "R";
    std::vector<double> rising;
    for (std::size_t i = 0; i < solutions.size(); ++i)
        rising.push_back(10.0 + i);
    const std::vector<bool> opens(solutions.size(), false);
    EXPECT_TRUE(DepthRules::BrokenInPack(solutions, rising, opens).empty());

    auto twice = solutions;
    twice[25] = "LD"; // level 1's "UR" mirrored and turned, however far on
    const auto broken = DepthRules::BrokenInPack(twice, rising, opens);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_THAT(broken.front(), HasSubstr("levels 1 and 26"));
    twice[0] = ""; // a lesson's
    EXPECT_TRUE(DepthRules::BrokenInPack(twice, rising, opens).empty());

    auto dip = rising;
    dip[12] = 5;
    auto opener = opens;
    ASSERT_EQ(DepthRules::BrokenInPack(solutions, dip, opens).size(), 1u);
    EXPECT_THAT(DepthRules::BrokenInPack(solutions, dip, opens).front(), HasSubstr("level 13 is easier"));
    opener[12] = true; // a chapter's first level may dip
    EXPECT_TRUE(DepthRules::BrokenInPack(solutions, dip, opener).empty());
    EXPECT_TRUE(DepthRules::BrokenInPack(solutions, dip, {}).empty()) << "no curve rule asked for";
    EXPECT_DOUBLE_EQ(DepthRules::Median({3, 1, 2}), 2);
    EXPECT_DOUBLE_EQ(DepthRules::Median({4, 1, 2, 3}), 2.5);
}

// What a shipped level records is what the real board measures now: a
// hand-edited or stale "measures" would fail here (levelgen measure mends it).
TEST(LevelJudge, ShippedMeasuresAreWhatTheRealBoardMeasures) {
    struct Case {
        const char* file;
        bool turnLimit;
    };
    for (const Case& c : {Case{"Classic/004.json", false}, Case{"SwipeLimit/001.json", true},
                          Case{"ButtonsAndBoosters/002.json", false}}) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto shipped = LevelDraft::Load(std::string(KERF_CONTENT_DIR) + "/levels/" + c.file, error);
        ASSERT_TRUE(shipped) << error;
        LevelDraft again = *shipped;
        LevelJudge judge{RealSolver(KERF_BINARY), {2}};
        LevelJudge::Setting setting;
        setting.turnLimit = c.turnLimit;
        setting.first = shipped->measures.value("first", false);
        if (shipped->measures.contains("withoutNew"))
            setting.teaches = shipped->measures["withoutNew"].value("kind", "");
        ASSERT_TRUE(judge.Measure(again, setting, error)) << error;
        EXPECT_EQ(again.optimum, shipped->optimum);
        EXPECT_EQ(again.solution, shipped->solution);
        // What the window shows is drawn again by the sight test.
        json recorded = json::parse(shipped->measures.dump()); // key order aside
        recorded.erase("sight");
        EXPECT_EQ(json::parse(again.measures.dump()), recorded);
    }
}
