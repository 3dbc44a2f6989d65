// A search started from a board past the level's start answers for that
// board: from every board on a shipped level's recorded fewest-moves path the
// solver finds the rest of the optimum, and its answer wins when played out.
// Saws, spikes, doors, buttons and groups each move objects away from where
// the level put them, which is what a board handed over mid-level must carry.
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

struct ShippedPath {
    std::string file;
    int optimum = 0;
    std::string solution;
};

ShippedPath Shipped(const std::string& packLevel) {
    ShippedPath p;
    p.file = std::string(KERF_CONTENT_DIR) + "/levels/" + packLevel + ".json";
    std::ifstream in(p.file);
    const nlohmann::json level = nlohmann::json::parse(in, nullptr, false, true);
    p.optimum = level.value("optimum", -1);
    p.solution = level.value("solution", std::string());
    return p;
}

class MidLevelSearchTest : public ::testing::TestWithParam<const char*> {
  protected:
    MidLevelSearchTest() {
        RegisterGameBehaviours();
    }

    // A fresh world that has played `swipes` from the level's start.
    static void PlayFromStart(LevelRunner& run, const std::string& file, const std::string& swipes) {
        ContentErrors errors;
        ASSERT_EQ(run.Load(file, errors), LevelRunner::LoadResult::Loaded) << ToString(errors);
        ASSERT_TRUE(run.RunUntilStarted(36000));
        for (char c : swipes)
            run.Swipe(*LevelRunner::DirectionOf(c));
        ASSERT_TRUE(run.RunUntilRest(run.Frames() + 36000));
    }
};

} // namespace

TEST_P(MidLevelSearchTest, FromEveryBoardOnTheBestPathTheSearchFindsTheRestAndItWins) {
    const ShippedPath level = Shipped(GetParam());
    ASSERT_GT(level.optimum, 1);
    ASSERT_EQ(static_cast<int>(level.solution.size()), level.optimum) << "a path of counted swipes";
    for (int made = 1; made < level.optimum; ++made) {
        const std::string prefix = level.solution.substr(0, made);
        SCOPED_TRACE("after " + prefix);
        Engine engine(EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1});
        LevelRunner run(engine);
        PlayFromStart(run, level.file, prefix);
        ASSERT_EQ(run.CurrentStatus(false), LevelRunner::Status::Playing);
        ASSERT_EQ(run.board().MovesCount(), made);

        Solver::Options options;
        options.workers = 2;
        options.maxMoves = level.optimum + 2;
        const Solver::Result result = Solver::Solve(run, options);
        ASSERT_EQ(result.failure, "");
        ASSERT_TRUE(result.solvable);
        EXPECT_EQ(result.moves, level.optimum) << "answered " << result.swipes;

        for (char c : result.swipes)
            run.Swipe(*LevelRunner::DirectionOf(c));
        const bool timedOut = !run.RunUntilRest(run.Frames() + 36000);
        EXPECT_EQ(run.CurrentStatus(timedOut), LevelRunner::Status::Complete) << "played " << result.swipes;
        EXPECT_EQ(run.board().MovesCount(), level.optimum) << "played " << result.swipes;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, MidLevelSearchTest,
                         ::testing::Values("Classic/030", "Classic/059", "Classic/064", "Classic/066",
                                           "Classic/071", "Classic/094", "BonusSwipesLimit/004",
                                           "ButtonsAndBoosters/003", "ButtonsAndBoosters/012",
                                           "ButtonsAndBoosters/022", "ButtonsAndBoosters/030"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });
