// The generator's quick model of the rules: small boards with known answers,
// single swipes whose outcome the game's rules fix, and agreement with the
// game's solver on every shipped level (whose optimum the solver proved).
#include "levelgen/GridModel.h"
#include "Drafts.h"
#include "levelgen/LevelDraft.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/ModelSolver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3;
constexpr int kUnsolvable = -1;

int Optimum(const LevelDraft& draft) {
    const auto r = LevelGenerator::Measure(draft);
    EXPECT_TRUE(r) << "the board was refused:\n" << draft.Drawing();
    return r && r->solvable ? r->optimum : kUnsolvable;
}

struct SolveCase {
    const char* name;
    std::vector<std::string> floor, bricks;
    nlohmann::json extra;
    int optimum;
};

class ModelOptimum : public ::testing::TestWithParam<SolveCase> {};

TEST_P(ModelOptimum, MatchesTheRules) {
    const SolveCase& c = GetParam();
    EXPECT_EQ(Optimum(Draft(c.floor, c.bricks, c.extra)), c.optimum);
}

const nlohmann::json kNone = nlohmann::json::object();

INSTANTIATE_TEST_SUITE_P(
    SmallBoards, ModelOptimum,
    ::testing::Values(
        SolveCase{"OneBrickSlidesIntoTheCornerHole", {".....", "....O"}, {".....", "B...."}, kNone, 1},
        // The brick behind follows into the hole the first one left.
        SolveCase{"TheFollowerDropsAfterTheLeader", {".....", "....O"}, {".....", "B.B.."}, kNone, 1},
        // A brick slides over a hole it does not stop on.
        SolveCase{"AHoleWithNothingToStopOnNeedsAStopper",
                  {".....", "..O.."},
                  {".....", "B...."},
                  kNone,
                  kUnsolvable},
        SolveCase{
            "AFigureDropsOnlyWhollyOnHoles", {".....", "....O"}, {".....", "BB..."}, kNone, kUnsolvable},
        SolveCase{"AFigureFitsAPitOfItsShape", {".....", "...OO"}, {".....", "BB..."}, kNone, 1},
        // Down past the saw cuts the pair; then Right drops both into one hole.
        SolveCase{"ASawCutsAFigureSlidingAlongIt",
                  {".....", ".....", ".....", ".....", "....O"},
                  {".BB..", ".....", ".....", ".....", "....."},
                  {{"edges", {{{"kind", "saw"}, {"x", 2}, {"y", 3}, {"side", "E"}}}}},
                  2},
        // The door bars the hole's row until the brick has passed the key.
        SolveCase{"TheKeyOpensTheDoor",
                  {".....", ".....", "k....", "....#", "....O"},
                  {"B....", ".....", ".....", ".....", "....."},
                  {{"edges", {{{"kind", "door"}, {"x", 4}, {"y", 1}, {"side", "E"}}}}},
                  2},
        SolveCase{"WithoutTheKeyTheDoorStaysShut",
                  {".....", ".....", ".....", "....#", "....O"},
                  {"B....", ".....", ".....", ".....", "....."},
                  {{"edges", {{{"kind", "door"}, {"x", 4}, {"y", 1}, {"side", "E"}}}}},
                  kUnsolvable},
        // Stopping on raised spikes is safe when that very move lowers them.
        SolveCase{"ARaisedSpikeSinksOnTheMoveThatStopsOnIt",
                  {".....", ".....", "...^#", ".....", "...O#"},
                  {".....", ".....", "B....", ".....", "....."},
                  kNone,
                  2},
        // The button pushes the brick up without a counted swipe.
        SolveCase{"ADirectionButtonPushesForFree",
                  {"....O", ".....", "....U"},
                  {".....", ".....", "B...."},
                  kNone,
                  1},
        SolveCase{"AGroupButtonMovesTheGroupAside",
                  {".....", "..1.O"},
                  {".....", "B..1."},
                  {{"groups", {{{"id", 1}, {"sequence", {"Up"}}}}}},
                  2}),
    [](const ::testing::TestParamInfo<SolveCase>& info) { return std::string(info.param.name); });

// ---- Single swipes ----------------------------------------------------------------

struct Played {
    GridModel::Step step;
    std::vector<std::pair<int, int>> cells;
};

Played Swipe(const LevelDraft& draft, std::vector<int> directions) {
    std::string error;
    const auto level = draft.Check(error);
    EXPECT_TRUE(level) << error;
    const GridModel model(*level);
    GridModel::Step step{model.Start(), false, GridModel::Outcome::Playing};
    for (int d : directions)
        step = model.Swipe(step.state, d);
    Played p{step, {}};
    for (const auto& b : step.state.bricks)
        p.cells.push_back({b.x, b.y});
    std::sort(p.cells.begin(), p.cells.end());
    return p;
}

TEST(ModelSwipe, ASwipeIntoTheBorderMovesNothingAndIsNotCounted) {
    const Played p = Swipe(Draft({"....."}, {"....B"}), {kRight});
    EXPECT_FALSE(p.step.counted);
    EXPECT_EQ(p.cells, (std::vector<std::pair<int, int>>{{5, 1}}));
}

TEST(ModelSwipe, BricksStopOneBehindAnother) {
    const Played p = Swipe(Draft({"......"}, {"B.B..."}), {kRight});
    EXPECT_TRUE(p.step.counted);
    EXPECT_EQ(p.cells, (std::vector<std::pair<int, int>>{{5, 1}, {6, 1}}));
}

TEST(ModelSwipe, AFigureStopsWhereItsFirstBrickIsBarred) {
    // The lower brick meets the wall; the upper one stops with it.
    const Played p = Swipe(Draft({".....", "...#."}, {"B....", "B...."}), {kRight});
    EXPECT_EQ(p.cells, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}}));
}

TEST(ModelSwipe, ABrickStoppingOnSpikesThatRiseDies) {
    const Played p = Swipe(Draft({"...._"}, {"B...."}), {kRight});
    EXPECT_EQ(p.step.outcome, GridModel::Outcome::Failed);
}

TEST(ModelSwipe, ASawBarsCrossingItsSide) {
    const auto saw = nlohmann::json{{"edges", {{{"kind", "saw"}, {"x", 2}, {"y", 1}, {"side", "E"}}}}};
    const Played p = Swipe(Draft({"....."}, {"B...."}, saw), {kRight});
    EXPECT_EQ(p.cells, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST(ModelSwipe, TheLastBrickInAHoleWins) {
    EXPECT_EQ(Swipe(Draft({"....O"}, {"B...."}), {kRight}).step.outcome, GridModel::Outcome::Won);
    EXPECT_EQ(Swipe(Draft({"....O"}, {"B...."}), {kLeft}).step.outcome, GridModel::Outcome::Playing);
}

// A group brick neither moves on a swipe nor lets an ordinary brick through.
TEST(ModelSwipe, GroupBricksIgnoreSwipesAndBar) {
    const Played p =
        Swipe(Draft({".....", "....."}, {"1....", "....B"}, {{"groups", {{{"id", 1}}}}}), {kLeft, kUp});
    EXPECT_EQ(p.cells, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));
    EXPECT_FALSE(p.step.counted);
}

TEST(ModelSwipe, BoardsDifferingOnlyInBrickOrderShareAKey) {
    std::string error;
    const auto level = Draft({"....."}, {"B.B.."}).Check(error);
    ASSERT_TRUE(level) << error;
    const GridModel model(*level);
    GridModel::State a = model.Start(), b = a;
    std::reverse(b.bricks.begin(), b.bricks.end());
    EXPECT_EQ(model.Key(a), model.Key(b));
    GridModel::State c = a;
    c.doorsClosed = false;
    EXPECT_NE(model.Key(a), model.Key(c));
}

// ---- Agreement with the game's solver ---------------------------------------------------

std::vector<std::filesystem::path> ShippedLevels() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(KERF_CONTENT_DIR) / "levels", ec))
        if (entry.path().extension() == ".json" && entry.path().parent_path().filename() != "examples")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The packs record the optimum the game's solver proved; a model that
// disagrees would send the generator after levels the game does not have.
TEST(ModelAgreement, TheModelFindsEveryShippedLevelsProvedOptimum) {
    const auto files = ShippedLevels();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::string error;
        const auto draft = LevelDraft::Load(file.string(), error);
        ASSERT_TRUE(draft) << error;
        ASSERT_TRUE(draft->optimum) << file;
        EXPECT_EQ(Optimum(*draft), *draft->optimum) << file;
    }
}

} // namespace
