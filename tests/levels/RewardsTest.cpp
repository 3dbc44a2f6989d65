// Level rewards and their boosts, the bonus gauge, and the challenge cycle:
// drawing, reward and wager, accepting, completing, skipping, declining.
#include "LevelsFixture.h"

#include "board/Brick.h"
#include "levels/MoneyManager.h"
#include "platform/storage/Prefs.h"
#include "screens/UICanvas.h"

#include <limits>
#include <set>
#include <vector>

namespace {
using GameMode = LevelManager::GameMode;
} // namespace

class RewardsTest : public LevelsFixture {
  protected:
    // A player with a full gauge and `crystals` crystals, offered the
    // challenge `mode` level `number`, as the challenge screen shows it.
    void OfferChallenge(GameMode mode, int number, int crystals) {
        Prefs::SetInt("bonusprogress", 10);
        Prefs::SetInt("crystals", crystals);
        StartCatalogue();
        Manager().nextBonusMode = mode;
        LevelManager::nextBonusLevelNumber = number;
        LevelManager::UpdateNextBonusReward();
    }
};

TEST_F(RewardsTest, BoostsApplyOncePerLoad) {
    struct Case {
        const char* name;
        void (*first)();
        void (*second)();
        int crystals, reward;
    };
    const std::vector<Case> cases = {
        {"triple", LevelManager::TripleReward, LevelManager::Add100ToReward, 240, 240},
        {"add 100", LevelManager::Add100ToReward, LevelManager::TripleReward, 180, 180},
        {"triple twice", LevelManager::TripleReward, LevelManager::TripleReward, 240, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::DeleteAll();
        MoneyManager::ResetStatics();
        LevelManager::ResetStatics();
        engine.world().Clear();
        StartCatalogue();
        FinishClassic(1, 4); // 80 credited at completion
        ASSERT_EQ(MoneyManager::Crystals(), 80);
        c.first();
        c.second();
        EXPECT_EQ(MoneyManager::Crystals(), c.crystals);
        EXPECT_EQ(Prefs::GetInt("crystals"), c.crystals);
        EXPECT_EQ(LevelManager::LevelReward(), c.reward);
        EXPECT_FALSE(LevelManager::CanIncreaseReward());
    }
    // The next load allows a boost again.
    LevelManager::LoadLevel(2);
    EXPECT_TRUE(LevelManager::CanIncreaseReward());
}

TEST_F(RewardsTest, LoadSetsTheRewardFromTheStoredRating) {
    Prefs::SetString("levelprogress", "{\"list\":[1,2,3]}");
    StartCatalogue();
    struct Case {
        int level, reward;
    };
    for (const Case c : {Case{1, 40}, Case{2, 26}, Case{3, 20}}) {
        LevelManager::LoadLevel(c.level);
        EXPECT_EQ(LevelManager::LevelReward(), c.reward) << "level " << c.level;
    }
    // A locked level pays nothing.
    Manager().levelStars.list[0] = -1;
    LevelManager::LoadLevel(1);
    EXPECT_EQ(LevelManager::LevelReward(), 0);
}

// Values at the ends of an int in the store (damaged, or edited by hand) are taken as the nearest
// value the game knows, and counting on from them saturates: nothing wraps round.
TEST_F(RewardsTest, StoredValuesAtTheEndsOfAnIntNeitherWrapNorOverflow) {
    constexpr int kTop = std::numeric_limits<int>::max(), kBottom = std::numeric_limits<int>::min();
    Prefs::SetInt("crystals", kTop - 10);
    Prefs::SetInt("bonusprogress", kTop);
    Prefs::SetInt("lastFinishedLevelClassic", kBottom);
    Prefs::SetInt("currentLevelSwipeLimit", kTop);
    Prefs::SetString("levelprogress", "{\"list\":[2147483647,-2147483648,99999999999999]}");
    StartCatalogue();
    EXPECT_EQ(LevelManager::LastFinished(), 0);
    LevelManager::LoadLevel(1);
    EXPECT_EQ(LevelManager::LevelReward(), 20) << "more than three stars is three";
    LevelManager::LoadLevel(2);
    EXPECT_EQ(LevelManager::LevelReward(), 0) << "below locked is locked";
    FinishClassic(1, 4);
    EXPECT_EQ(MoneyManager::Crystals(), kTop);
    EXPECT_EQ(Prefs::GetInt("crystals"), kTop);
    EXPECT_EQ(Prefs::GetInt("bonusprogress"), kTop);
    LevelManager::SetGameMode(GameMode::SwipeLimit, false);
    EXPECT_LE(LevelManager::CurrentLevel(), 100'000);
}

TEST_F(RewardsTest, OtherModesPayTheRewardLeftFromClassicAndChallengesDoNot) {
    StartCatalogue();
    LevelManager::LoadLevel(1); // 80
    LevelManager::SetGameMode(GameMode::SwipeLimit, false);
    LevelManager::LoadLevel(1);
    LevelManager::FinishCurrent();
    EXPECT_EQ(MoneyManager::Crystals(), 80);
}

TEST_F(RewardsTest, GaugeStartsAtMinusTenAndCountsNormalLevels) {
    StartCatalogue();
    EXPECT_EQ(LevelManager::BonusProgress(), -10);
    FinishClassic(1, 4);
    EXPECT_EQ(Prefs::GetInt("bonusprogress", 99), -9);
    // Twenty normal completions on a fresh install bring the first challenge.
    for (int i = 0; i < 18; ++i)
        FinishClassic(1, 4);
    EXPECT_FALSE(LevelManager::BonusAvailable());
    FinishClassic(1, 4);
    EXPECT_TRUE(LevelManager::BonusAvailable());
}

TEST_F(RewardsTest, ChallengeRewardAndWagerFollowTheCrystalsHeld) {
    struct Case {
        GameMode mode;
        int crystals, reward, wager;
    };
    const std::vector<Case> cases = {
        {GameMode::BonusSwipesLimit, 1000, 600, 300}, {GameMode::BonusSwipesLimit, 2400, 2400, 1200},
        {GameMode::BonusTimeLimit, 50, 75, 37},       {GameMode::BonusTimeLimit, 0, 75, 0},
        {GameMode::BonusSwipesLimit, 150, 150, 75},   {GameMode::SpecialLevel, 0, 500, 0},
        {GameMode::SpecialLevel, 5000, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelManager::ModeName(c.mode)) + " with " + std::to_string(c.crystals));
        Prefs::DeleteAll();
        MoneyManager::ResetStatics();
        LevelManager::ResetStatics();
        engine.world().Clear();
        OfferChallenge(c.mode, 0, c.crystals);
        EXPECT_EQ(LevelManager::BonusReward(), c.reward);
        EXPECT_EQ(LevelManager::BonusWager(), c.wager);
    }
}

TEST_F(RewardsTest, SpecialChallengesComeInOrderUntilAllAreFinished) {
    struct Case {
        int finished; // special levels finished so far
        bool specialPossible;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE("finished " + std::to_string(c.finished));
        Prefs::DeleteAll();
        Prefs::SetInt("lastFinishedLevelSpecialLevel", c.finished);
        LevelManager::ResetStatics();
        engine.world().Clear();
        StartCatalogue();
        std::set<GameMode> drawn;
        for (int i = 0; i < 200; ++i) {
            LevelManager::GenerateNextBonusLevel();
            const GameMode mode = LevelManager::NextBonusMode();
            drawn.insert(mode);
            const int n = LevelManager::NextBonusLevelNumber();
            if (mode == GameMode::SpecialLevel) {
                EXPECT_EQ(n, c.finished + 1);
            }
            if (mode == GameMode::BonusSwipesLimit) {
                EXPECT_TRUE(n == 0 || n == 1) << n;
            }
            if (mode == GameMode::BonusTimeLimit) {
                EXPECT_TRUE(n >= 0 && n <= 2) << n;
            }
        }
        EXPECT_EQ(drawn.count(GameMode::SpecialLevel), c.specialPossible ? 1u : 0u);
        EXPECT_EQ(drawn.count(GameMode::BonusSwipesLimit), 1u);
        EXPECT_EQ(drawn.count(GameMode::BonusTimeLimit), 1u);
    }
}

TEST_F(RewardsTest, AcceptedChallengePaysAndReturnsToTheEarlierMode) {
    struct Case {
        GameMode from;
        GameMode challenge;
        int number;
        const char* scene;
        int crystalsAfterWager, crystalsAfterWin;
    };
    const std::vector<Case> cases = {
        {GameMode::Classic, GameMode::BonusSwipesLimit, 1, "Bonus Swipe 2", 700, 1300},
        {GameMode::SwipeLimit, GameMode::BonusTimeLimit, 0, "Bonus Time 1", 700, 1300},
        {GameMode::Classic, GameMode::SpecialLevel, 2, "Picture 2", 1000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LevelManager::ModeName(c.challenge));
        Prefs::DeleteAll();
        MoneyManager::ResetStatics();
        LevelManager::ResetStatics();
        UICanvas::ResetCounts();
        engine.world().Clear();
        OfferChallenge(c.challenge, c.number, 1000);
        LevelManager::SetGameMode(c.from, false);
        LevelManager::StartBonusLevel();
        EXPECT_EQ(LevelManager::CurrentGameMode(), c.challenge);
        EXPECT_EQ(LoadedScene(), c.scene);
        EXPECT_EQ(MoneyManager::Crystals(), c.crystalsAfterWager);
        // Accepting resets the gauge in memory only.
        EXPECT_EQ(LevelManager::BonusProgress(), 0);
        EXPECT_EQ(Prefs::GetInt("bonusprogress"), 10);
        // A second press of the control does nothing.
        LevelManager::StartBonusLevel();
        EXPECT_EQ(MoneyManager::Crystals(), c.crystalsAfterWager);

        LevelManager::FinishCurrent();
        EXPECT_EQ(UICanvas::LevelFinishedCount(), 1);
        EXPECT_EQ(MoneyManager::Crystals(), c.crystalsAfterWin);
        EXPECT_EQ(LevelManager::CurrentGameMode(), c.from);
        EXPECT_EQ(Prefs::GetInt("bonusprogress", 99), 0);
        EXPECT_EQ(LevelManager::GetLastFinishedForGameMode(c.challenge), c.number);
    }
}

TEST_F(RewardsTest, ChallengeAfterChallengeStillReturnsToTheNormalMode) {
    OfferChallenge(GameMode::BonusSwipesLimit, 0, 1000);
    LevelManager::SetGameMode(GameMode::SwipeLimit, false);
    LevelManager::StartBonusLevel();
    LevelManager::FinishCurrent();
    ASSERT_EQ(LevelManager::CurrentGameMode(), GameMode::SwipeLimit);
    LevelManager::SetBonusProgress(10);
    Manager().nextBonusMode = GameMode::BonusTimeLimit;
    LevelManager::StartBonusLevel();
    // Going from one challenge mode straight to another keeps the mode to return to.
    LevelManager::SetGameMode(GameMode::BonusSwipesLimit, false);
    LevelManager::FinishCurrent();
    EXPECT_EQ(LevelManager::CurrentGameMode(), GameMode::SwipeLimit);
}

TEST_F(RewardsTest, SkippingAFailedChallengeLosesTheWagerAndLoadsTheEarlierMode) {
    OfferChallenge(GameMode::BonusTimeLimit, 0, 1000);
    LevelManager::StartBonusLevel();
    ASSERT_EQ(LoadedScene(), "Bonus Time 1");
    LevelManager::SkipBonusLevel();
    EXPECT_EQ(LevelManager::CurrentGameMode(), GameMode::Classic);
    EXPECT_EQ(LoadedScene(), "Classic 1");
    EXPECT_EQ(MoneyManager::Crystals(), 700);
    // Outside a turn or time challenge there is nothing to skip.
    LevelManager::SetGameMode(GameMode::SwipeLimit, false);
    LevelManager::SkipBonusLevel();
    EXPECT_EQ(LevelManager::CurrentGameMode(), GameMode::SwipeLimit);
}

TEST_F(RewardsTest, DecliningResetsTheGaugeInMemoryOnly) {
    OfferChallenge(GameMode::BonusSwipesLimit, 0, 1000);
    ASSERT_TRUE(LevelManager::BonusAvailable());
    LevelManager::DismissChallenge();
    EXPECT_FALSE(LevelManager::BonusAvailable());
    EXPECT_EQ(Prefs::GetInt("bonusprogress"), 10);
    EXPECT_EQ(MoneyManager::Crystals(), 1000);
    // The next completed level writes the new value.
    FinishClassic(1, 4);
    EXPECT_EQ(Prefs::GetInt("bonusprogress"), 1);
}
