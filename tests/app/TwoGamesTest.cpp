// Two whole games, managers and screens included, in one process: each world
// keeps its own mode, level, crystals and screens while the other one plays.
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/LevelRunner.h"
#include "levels/CatalogueRun.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Prefs.h"
#include "screens/UICanvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using GameMode = LevelManager::GameMode;
using UIState = UICanvas::UIState;

struct Game {
    explicit Game(std::uint64_t seed)
        : engine(EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = seed}) {}

    void Start(GameMode mode, int level) {
        std::string error;
        ASSERT_TRUE(CatalogueRun::Start(engine, mode, level, error)) << error;
        ContentErrors errors;
        ASSERT_EQ(run.Load(engine.world().SceneName(), errors), LevelRunner::LoadResult::Loaded)
            << ToString(errors);
    }
    World& world() { return engine.world(); }

    Engine engine;
    LevelRunner run{engine};
};

class TwoGamesTest : public ::testing::Test {
  protected:
    TwoGamesTest() {
        RegisterGameBehaviours();
        Log::SetQuiet(true);
        Prefs::OpenInMemory();
    }
    ~TwoGamesTest() override {
        Prefs::Close();
        Log::SetQuiet(false);
    }

    // A frame of one game, then a frame of the other, until `done` or `frames` ran.
    void SideBySide(int frames, const std::function<bool()>& done = {}) {
        for (int i = 0; i < frames && !(done && done()); ++i) {
            classic.run.RunFrame();
            turns.run.RunFrame();
        }
    }

    Game classic{1};
    Game turns{2};
};

} // namespace

TEST_F(TwoGamesTest, TwoWorldsPlayTwoLevelsSideBySideWithoutSeeingEachOther) {
    classic.Start(GameMode::Classic, 1);
    turns.Start(GameMode::SwipeLimit, 2);
    SideBySide(600, [&] { return classic.run.board().IsInitialized() && turns.run.board().IsInitialized(); });
    ASSERT_TRUE(classic.run.board().IsInitialized());
    ASSERT_TRUE(turns.run.board().IsInitialized());

    classic.run.Swipe(Brick::Direction::Right); // the one move that wins Classic level 1
    turns.run.Swipe(Brick::Direction::Left);    // one move of five, and nothing won
    SideBySide(600, [&] { return classic.run.CurrentStatus(false) == LevelRunner::Status::Complete; });
    // The finish screen comes a moment after the won board is seen.
    SideBySide(120);

    EXPECT_EQ(classic.run.CurrentStatus(false), LevelRunner::Status::Complete);
    EXPECT_EQ(turns.run.CurrentStatus(false), LevelRunner::Status::Playing);
    EXPECT_EQ(classic.run.board().MovesCount(), 1);
    EXPECT_EQ(turns.run.board().MovesCount(), 1);

    EXPECT_EQ(LevelManager::CurrentGameMode(classic.world()), GameMode::Classic);
    EXPECT_EQ(LevelManager::CurrentGameMode(turns.world()), GameMode::SwipeLimit);
    EXPECT_EQ(LevelManager::CurrentLevel(classic.world()), 1);
    EXPECT_EQ(LevelManager::CurrentLevel(turns.world()), 2);
    EXPECT_EQ(LevelManager::MovesOrTimeLimit(classic.world()), 0);
    EXPECT_GT(LevelManager::MovesOrTimeLimit(turns.world()), 1) << "the turn level keeps its own limit";
    EXPECT_EQ(LevelManager::FinishedCount(classic.world()), 1);
    EXPECT_EQ(LevelManager::FinishedCount(turns.world()), 0);

    EXPECT_EQ(MoneyManager::Crystals(classic.world()), 80)
        << "a first finish at the goal pays the full reward";
    EXPECT_EQ(MoneyManager::Crystals(turns.world()), 0);

    EXPECT_EQ(UICanvas::CurrentState(classic.world()), UIState::LevelFinished);
    EXPECT_EQ(UICanvas::CurrentState(turns.world()), UIState::Ingame);
    EXPECT_EQ(UICanvas::LevelFinishedCount(classic.world()), 1);
    EXPECT_EQ(UICanvas::LevelFinishedCount(turns.world()), 0);
    EXPECT_NE(UICanvas::Instance(classic.world()), UICanvas::Instance(turns.world()));
}
