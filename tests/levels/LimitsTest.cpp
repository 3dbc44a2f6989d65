// Turn limits, the countdown, the failure check and the Classic goal
// indicator, with the board's moves played as the board reports them.
#include "LevelsFixture.h"

#include "board/Board.h"
#include "board/Brick.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "screens/UICanvas.h"

#include <cmath>
#include <vector>

namespace {
using GameMode = LevelManager::GameMode;
} // namespace

class LimitsTest : public LevelsFixture {
  protected:
    // SwipeLimit level 1 has a limit of 5 turns.
    void StartTurnLevel() {
        StartCatalogue();
        LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
        LevelManager::LoadLevel(engine.world(), 1);
        ASSERT_EQ(LoadedScene(), "Swipe 1");
        ASSERT_EQ(LevelManager::MovesOrTimeLimit(engine.world()), 5);
    }
    std::string Turns() const { return Text(Manager().swipesCountText); }
};

TEST_F(LimitsTest, CounterCountsDownAndTheLastTurnStartsTheCheck) {
    StartTurnLevel();
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(Manager().IsSequenceRunning(Manager().levelFailCoroutine)) << "before move " << i + 1;
        Move();
        shown.push_back(Turns());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_TRUE(Manager().IsSequenceRunning(Manager().levelFailCoroutine));
    // With the board at rest the check fails the level a frame later.
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 1);
    EXPECT_FALSE(Manager().IsSequenceRunning(Manager().levelFailCoroutine));
}

TEST_F(LimitsTest, FailureCheckWaitsForBricksAndAClearingLastMoveWins) {
    struct Case {
        const char* name;
        bool clears; // the last brick drops while the check waits
        int failed, finished;
    };
    for (const Case c :
         {Case{"last move clears the board", true, 0, 1}, Case{"bricks are left", false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        NewGame();
        StartTurnLevel();
        engine.world().System<Board>().droppingBricks =
            1; // the fifth move is still sliding a brick into a hole
        Moves(5);
        engine.RunFrames(30);
        EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 0) << "failed while a brick was still moving";
        engine.world().System<Board>().droppingBricks = 0;
        if (c.clears) LevelManager::FinishCurrent(engine.world());
        engine.RunFrames(3);
        EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), c.failed);
        EXPECT_EQ(UICanvas::LevelFinishedCount(engine.world()), c.finished);
    }
}

TEST_F(LimitsTest, AMoveBeyondTheLimitFailsAtOnceAndFreezesTheBoard) {
    StartTurnLevel();
    Moves(5);
    Move(); // a queued swipe played before the failure screen is up
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 1);
    EXPECT_EQ(Turns(), "0");
    EXPECT_FALSE(engine.world().System<Board>().IsInitialized());
}

TEST_F(LimitsTest, MoreTurnsRaiseTheLimitByThree) {
    StartTurnLevel();
    Moves(5);
    engine.RunFrames(2);
    ASSERT_EQ(UICanvas::LevelFailedCount(engine.world()), 1);
    LevelManager::AddMoreTurns(engine.world());
    EXPECT_EQ(LevelManager::MovesOrTimeLimit(engine.world()), 8);
    EXPECT_EQ(Turns(), "3");
    EXPECT_TRUE(engine.world().System<Board>().IsInitialized());
    Moves(3);
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 2);
}

TEST_F(LimitsTest, ClassicIndicatorShowsMovesLeftAtTheCurrentRating) {
    StartCatalogue();
    LevelManager::LoadLevel(engine.world(), 1); // goal 4
    std::vector<std::string> texts;
    std::vector<int> stars;
    for (int i = 0; i < 9; ++i) {
        Move();
        texts.push_back(Text(Manager().classicGoalText));
        stars.push_back(StarsShown());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "4", "3", "2", "1", "", ""}));
    EXPECT_EQ(stars, (std::vector<int>{3, 3, 3, 2, 2, 2, 2, 1, 1}));
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 0);
}

TEST_F(LimitsTest, CountdownStartsAtTheFirstSwipeAndEndsInTheCheck) {
    StartCatalogue();
    LevelManager::SetGameMode(engine.world(), GameMode::BonusTimeLimit, false);
    LevelManager::LoadLevel(engine.world(), 0); // 10 seconds
    ASSERT_EQ(LoadedScene(), "Bonus Time 1");
    engine.RunFrames(60);
    EXPECT_EQ(Text(Manager().timeLeftText), "") << "the clock ran before the first swipe";

    Move();
    EXPECT_EQ(Text(Manager().timeLeftText), "10.0s");
    engine.RunFrames(60);
    EXPECT_EQ(Text(Manager().timeLeftText), "9.0s");
    // Later moves do not restart it.
    Move();
    engine.RunFrames(60 * 8);
    EXPECT_EQ(Text(Manager().timeLeftText), "1.0s");
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 0);
    engine.RunFrames(62);
    EXPECT_EQ(Text(Manager().timeLeftText), "0.0s") << "the same format to the end";
    engine.RunFrames(3);
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 1);
}

// A hint or a skip is paid for with a rewarded advert that covers the
// board for seconds on end: the clock must not run out behind it.
TEST_F(LimitsTest, TheCountdownWaitsWhileAnAdvertCoversTheBoard) {
    StartCatalogue();
    LevelManager::SetGameMode(engine.world(), GameMode::BonusTimeLimit, false);
    LevelManager::LoadLevel(engine.world(), 0); // 10 seconds
    Move();
    engine.RunFrames(60);
    ASSERT_EQ(Text(Manager().timeLeftText), "9.0s");
    LocalAdNetwork& ads = LocalAdNetwork::Of(engine.world());
    ads.Initialise("5c0e7a3d");
    ads.ShowRewardedVideo();
    ASSERT_EQ(ads.CurrentlyShowing(), LocalAdNetwork::Showing::Rewarded);
    engine.RunFrames(60 * 12);
    EXPECT_EQ(Text(Manager().timeLeftText), "9.0s");
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 0);
    ads.Close();
    engine.RunFrames(60);
    EXPECT_EQ(Text(Manager().timeLeftText), "8.0s") << "the clock runs again once the advert is closed";
}

TEST_F(LimitsTest, CompletionStopsTheCountdown) {
    StartCatalogue();
    LevelManager::SetGameMode(engine.world(), GameMode::BonusTimeLimit, false);
    LevelManager::LoadLevel(engine.world(), 0);
    Move();
    engine.RunFrames(30);
    LevelManager::FinishCurrent(engine.world());
    engine.RunFrames(60 * 12);
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 0);
}

TEST_F(LimitsTest, LeavingATimedLevelForAnotherStopsItsClock) {
    StartCatalogue();
    LevelManager::SetGameMode(engine.world(), GameMode::BonusTimeLimit, false);
    LevelManager::LoadLevel(engine.world(), 0);
    Move();
    engine.RunFrames(30);
    LevelManager::SelectLevel(engine.world(), 1); // the level select, opened mid-challenge
    engine.RunFrames(60 * 12);
    EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), 0);
}

TEST_F(LimitsTest, AuthoringModeRecordsTheBestResultAsTheLimit) {
    StartCatalogue([](nlohmann::json& f) {
        f["swipesLimitDebugMode"] = true;
        f["swipesCountPerLevel"][0]["swipes"] = 0;
        f["swipesCountPerLevel"][1]["swipes"] = 7;
        for (int i = 0; i < 3; ++i)
            f["bonusTimeLimitLevels"][i]["swipes"] = std::vector<int>{0, 20, 30}[i];
    });
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    struct Case {
        int moves, limit;
    };
    // The first result sets the limit, a better one lowers it, a worse one keeps it.
    for (const Case c : {Case{6, 6}, Case{4, 4}, Case{9, 4}}) {
        LevelManager::LoadLevel(engine.world(), 1);
        engine.world().System<Board>().movesCount = 0;
        Moves(c.moves);
        if (c.moves == 6) {
            EXPECT_EQ(Text(Manager().swipesCountText), "6") << "a level without a limit counts up";
        }
        LevelManager::FinishCurrent(engine.world());
        EXPECT_EQ(Manager().swipesCountPerLevel[0].swipes, c.limit);
    }
    // Time challenges record the seconds rounded up.
    LevelManager::SetGameMode(engine.world(), GameMode::BonusTimeLimit, false);
    LevelManager::LoadLevel(engine.world(), 0);
    engine.world().System<Board>().movesCount = 0;
    Move();
    engine.RunFrames(150); // 2.5 s
    EXPECT_EQ(Text(Manager().timeLeftText), "2.5s");
    LevelManager::FinishCurrent(engine.world());
    EXPECT_EQ(Manager().bonusTimeLimitLevels[0].swipes, 3);
}

TEST_F(LimitsTest, CurrentSwipeLimitFollowsTheMode) {
    StartCatalogue();
    struct Case {
        GameMode mode;
        int level, limit;
    };
    for (const Case c : {Case{GameMode::SwipeLimit, 2, 7}, Case{GameMode::BonusSwipesLimit, 1, 6},
                         Case{GameMode::BonusTimeLimit, 0, 0}, Case{GameMode::Classic, 1, 0}}) {
        LevelManager::SetGameMode(engine.world(), c.mode, false);
        LevelManager::LoadLevel(engine.world(), c.level);
        EXPECT_EQ(LevelManager::CurrentSwipeLimit(engine.world()), c.limit) << LevelManager::ModeName(c.mode);
    }
}
