// Catalogue levels played on the real board: the first scene's managers,
// a level chosen through LevelManager, and swipes as a touch makes them.
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/LevelRunner.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CatalogueRun.h"
#include "levels/Coupon.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/storage/Prefs.h"
#include "screens/UICanvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using GameMode = LevelManager::GameMode;
using Dir = Brick::Direction;

// "Play Two Turns" is cleared by Down then Left and by nothing shorter.
nlohmann::json PlayCatalogue() {
    return {
        {"objects",
         {{{"name", "Level Manager"},
           {"behaviours",
            {{{"type", "LevelManager"},
              {"fields",
               {{"classicLevelScenes", {"Play Two Turns"}},
                {"classicLevelsGoals", nlohmann::json::parse(R"([{"swipes": 2}])")},
                {"swipesCountPerLevel", nlohmann::json::parse(R"([{"level": "Play Two Turns", "swipes": 2},
                                                                      {"level": "Play Two Turns", "swipes": 1}])")}}}}}}},
          {{"name", "UI Canvas"}, {"behaviours", {{{"type", "UICanvas"}}}}},
          {{"name", "Money Manager"}, {"behaviours", {{{"type", "MoneyManager"}}}}}}}};
}

} // namespace

class LevelPlayTest : public ::testing::Test {
  protected:
    LevelPlayTest() {
        RegisterGameBehaviours();
        LevelSceneBuilder::AddLevelScenes(engine.content(), std::string(KERF_TEST_DATA) + "/levels");
        engine.content().AddScene("Play Catalogue", PlayCatalogue());
    }
    ~LevelPlayTest() override { engine.world().Clear(); }

    // Chooses the level through the catalogue, then plays `swipes` on it.
    LevelRunner::Status Play(GameMode mode, int level, std::initializer_list<Dir> swipes) {
        std::string error;
        EXPECT_TRUE(CatalogueRun::Start(engine, mode, level, error, "Play Catalogue")) << error;
        // The runner is handed the scene the catalogue has just made current, so the level played
        // is the one LevelManager chose. EXPECT is used throughout because the fatal ASSERT macros
        // return no value and cannot stand in a function that returns a Status.
        LevelRunner run(engine);
        ContentErrors errors;
        EXPECT_EQ(run.Load(engine.world().SceneName(), errors), LevelRunner::LoadResult::Loaded)
            << ToString(errors);
        EXPECT_TRUE(run.RunUntilStarted(600));
        bool timedOut = false;
        for (Dir d : swipes) {
            run.Swipe(d);
            timedOut = !run.RunUntilRest(1200);
        }
        // Long enough for a failure check to have spoken, if it were going to.
        engine.RunFrames(30);
        return run.CurrentStatus(timedOut);
    }

    // The fixed seed and frame time make a run repeatable. At 1/60 s a frame, the 30 frames at the
    // end of Play are half a second.
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 2, .headlessFrameTime = 1.0f / 60.0f}};
};

TEST_F(LevelPlayTest, TheLastAllowedTurnClearingTheBoardWins) {
    EXPECT_EQ(Play(GameMode::SwipeLimit, 1, {Dir::Down, Dir::Left}), LevelRunner::Status::Complete);
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 0);
    EXPECT_EQ(LevelManager::LastFinished(engine.world()), 1);
    EXPECT_EQ(Prefs::Of(engine.world()).GetInt("lastFinishedLevelSwipeLimit"), 1);
}

TEST_F(LevelPlayTest, TheLastAllowedTurnLeavingBricksFailsOnceTheyRest) {
    EXPECT_EQ(Play(GameMode::SwipeLimit, 2, {Dir::Down}), LevelRunner::Status::Failed);
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 1);
    EXPECT_EQ(LevelManager::FinishedCount(engine.world()), 0);
}

TEST_F(LevelPlayTest, AClassicLevelPlayedToTheGoalStoresThreeStarsAndPays) {
    EXPECT_EQ(Play(GameMode::Classic, 1, {Dir::Down, Dir::Left}), LevelRunner::Status::Complete);
    EXPECT_EQ(LevelManager::GetLevelProgressionState(engine.world(), 1), 3);
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 80);
    EXPECT_EQ(Prefs::Of(engine.world()).GetString("levelprogress"), "{\"list\":[3]}");
}

TEST_F(LevelPlayTest, TheShippedFirstSceneHoldsTheManagersAndPlaysItsFirstLevel) {
    std::string error;
    ASSERT_TRUE(CatalogueRun::Start(engine, GameMode::Classic, 1, error)) << error;
    EXPECT_NE(MoneyManager::Instance(engine.world()), nullptr);
    EXPECT_NE(CouponsManager::Instance(engine.world()), nullptr);
    EXPECT_NE(UICanvas::Instance(engine.world()), nullptr);
    ASSERT_NE(LevelManager::Instance(engine.world()), nullptr);
    EXPECT_TRUE(LevelManager::Instance(engine.world())->swipesCountText);
    // Every scene the lists name can be loaded.
    const LevelManager& m = *LevelManager::Instance(engine.world());
    std::vector<std::string> scenes = m.classicLevelScenes;
    for (const auto* list : {&m.swipesCountPerLevel, &m.bonusLevels, &m.bonusTimeLimitLevels})
        for (const auto& e : *list)
            scenes.push_back(e.level);
    scenes.insert(scenes.end(), m.specialLevelScenes.begin(), m.specialLevelScenes.end());
    for (const std::string& s : scenes)
        EXPECT_TRUE(engine.world().CanLoadScene(s)) << s;
    // The coupon template is what the placing expects of it.
    GameObject* coupon =
        engine.world().Instantiate(CouponsManager::Instance(engine.world())->couponPrefab.name);
    ASSERT_NE(coupon, nullptr);
    EXPECT_NE(coupon->Get<Coupon>(), nullptr);
    ASSERT_NE(coupon->Get<SphereCollider>(), nullptr);
    EXPECT_TRUE(coupon->Get<SphereCollider>()->isTrigger);
    EXPECT_NE(coupon->Child(0), nullptr);
    engine.world().Destroy(*coupon);

    LevelRunner run(engine);
    ContentErrors errors;
    ASSERT_EQ(run.Load(engine.world().SceneName(), errors), LevelRunner::LoadResult::Loaded)
        << ToString(errors);
    ASSERT_TRUE(run.RunUntilStarted(600));
    run.Swipe(Dir::Right);
    run.RunUntilRest(1200);
    EXPECT_EQ(run.CurrentStatus(false), LevelRunner::Status::Complete);
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 80);
}

TEST_F(LevelPlayTest, AFinishedOrFailedLevelWaitsForTheScreensControlsAndMovesOnOnlyThroughThem) {
    struct Case {
        GameMode mode;
        int level;
        std::initializer_list<Dir> swipes;
        UICanvas::UIState stateAfter; // the finish screen, or the level under the try-again overlay
        int levelAfterControl;        // after next level / try again
    };
    for (const Case& c :
         {Case{GameMode::SwipeLimit, 1, {Dir::Down, Dir::Left}, UICanvas::UIState::LevelFinished, 2},
          Case{GameMode::SwipeLimit, 2, {Dir::Down}, UICanvas::UIState::Ingame, 2}}) {
        SCOPED_TRACE(c.level);
        Play(c.mode, c.level, c.swipes);
        ASSERT_GT(engine.world().System<Board>().MovesCount(), 0);
        // Long past the button locks, nothing has moved on by itself.
        engine.RunFrames(static_cast<int>(UICanvas::kButtonLockSeconds * 60) * 2);
        EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), c.level);
        EXPECT_GT(engine.world().System<Board>().MovesCount(), 0) << "the played board is still there";
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), c.stateAfter);
        UICanvas* ui = UICanvas::Instance(engine.world());
        ASSERT_NE(ui, nullptr);
        if (c.stateAfter == UICanvas::UIState::LevelFinished)
            ui->OnNextLevelButtonClick();
        else
            ui->RestartLevel();
        engine.RunFrames(2);
        EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), c.levelAfterControl);
        EXPECT_EQ(engine.world().System<Board>().MovesCount(), 0) << "a fresh board was loaded";
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
        engine.world().Clear();
    }
}
