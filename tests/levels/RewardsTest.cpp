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
        // The stored gauge and crystals are written before StartCatalogue, so the level code
        // starts with them in place. Writing them afterwards would change the store but not values
        // already read from it.
        prefs().SetInt("bonusprogress", 10);
        prefs().SetInt("crystals", crystals);
        StartCatalogue();
        // The challenge is put in by hand instead of being drawn, so each test knows what it gets.
        // The reward depends on the mode and the crystals held, so UpdateNextBonusReward has to
        // come after both are set.
        Manager().nextBonusMode = mode;
        LevelManager::Of(engine.world()).nextBonusLevelNumber = number;
        LevelManager::UpdateNextBonusReward(engine.world());
    }
};

// Each case applies two boosts to a reward of 80 and expects only the first to count. Tripling
// gives 240 and a later 100 is refused, where adding it would make 340. Adding 100 first gives
// 180, and the triple after it is refused.
TEST_F(RewardsTest, BoostsApplyOncePerLoad) {
    struct Case {
        const char* name;
        void (*first)(World&);
        void (*second)(World&);
        int crystals, reward;
    };
    const std::vector<Case> cases = {
        {"triple", LevelManager::TripleReward, LevelManager::Add100ToReward, 240, 240},
        {"add 100", LevelManager::Add100ToReward, LevelManager::TripleReward, 180, 180},
        {"triple twice", LevelManager::TripleReward, LevelManager::TripleReward, 240, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is emptied before the new game, so crystals credited in the previous case do
        // not add to the 80 expected below.
        prefs().DeleteAll();
        NewGame();
        StartCatalogue();
        FinishClassic(1, 4); // 80 credited at completion
        ASSERT_EQ(MoneyManager::Crystals(engine.world()), 80);
        c.first(engine.world());
        c.second(engine.world());
        EXPECT_EQ(MoneyManager::Crystals(engine.world()), c.crystals);
        // A boost after completion must reach the balance in play, the store and the displayed
        // reward alike, so all three are compared.
        EXPECT_EQ(prefs().GetInt("crystals"), c.crystals);
        EXPECT_EQ(LevelManager::LevelReward(engine.world()), c.reward);
        EXPECT_FALSE(LevelManager::CanIncreaseReward(engine.world()));
    }
    // The next load allows a boost again.
    LevelManager::LoadLevel(engine.world(), 2);
    // The last case left the boost used up, so a true result here can only come from loading level
    // 2.
    EXPECT_TRUE(LevelManager::CanIncreaseReward(engine.world()));
}

TEST_F(RewardsTest, LoadSetsTheRewardFromTheStoredRating) {
    // Entry 0 of the list belongs to level 1, so levels 1 to 3 have one, two and three stars here.
    // The rewards below match 80 divided by the stars plus one, rounded down: 80/2 is 40, 80/3 is
    // 26 and 80/4 is 20.
    prefs().SetString("levelprogress", "{\"list\":[1,2,3]}");
    StartCatalogue();
    struct Case {
        int level, reward;
    };
    for (const Case c : {Case{1, 40}, Case{2, 26}, Case{3, 20}}) {
        LevelManager::LoadLevel(engine.world(), c.level);
        EXPECT_EQ(LevelManager::LevelReward(engine.world()), c.reward) << "level " << c.level;
    }
    // A locked level pays nothing.
    Manager().levelStars.list[0] = -1;
    // The reward is worked out when a level loads, so level 1 has to be loaded again before the
    // changed rating shows.
    LevelManager::LoadLevel(engine.world(), 1);
    EXPECT_EQ(LevelManager::LevelReward(engine.world()), 0);
}

// Values at the ends of an int in the store (damaged, or edited by hand) are taken as the nearest
// value the game knows, and counting on from them saturates: nothing wraps round.
TEST_F(RewardsTest, StoredValuesAtTheEndsOfAnIntNeitherWrapNorOverflow) {
    constexpr int kTop = std::numeric_limits<int>::max(), kBottom = std::numeric_limits<int>::min();
    // Ten below the top leaves too little room for the reward of 20 that level 1 pays further
    // down, so a plain addition would overflow.
    prefs().SetInt("crystals", kTop - 10);
    prefs().SetInt("bonusprogress", kTop);
    prefs().SetInt("lastFinishedLevelClassic", kBottom);
    prefs().SetInt("currentLevelSwipeLimit", kTop);
    // The first two entries are the ends of an int, and the third does not fit in one at all.
    // Reading the list must get past it and still give levels 1 and 2 their ratings.
    prefs().SetString("levelprogress", "{\"list\":[2147483647,-2147483648,99999999999999]}");
    StartCatalogue();
    EXPECT_EQ(LevelManager::LastFinished(engine.world()), 0);
    LevelManager::LoadLevel(engine.world(), 1);
    EXPECT_EQ(LevelManager::LevelReward(engine.world()), 20) << "more than three stars is three";
    LevelManager::LoadLevel(engine.world(), 2);
    EXPECT_EQ(LevelManager::LevelReward(engine.world()), 0) << "below locked is locked";
    // This completion counts on from both stored extremes. Crystals would go to ten above the top
    // and the gauge to one above it, and each has to stay at the top instead, in the store as
    // well.
    FinishClassic(1, 4);
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), kTop);
    EXPECT_EQ(prefs().GetInt("crystals"), kTop);
    EXPECT_EQ(prefs().GetInt("bonusprogress"), kTop);
    // The damaged level number was stored for the swipe limit mode, so that mode is entered before
    // the current level is read. The check asks only for a bounded number, not an exact one.
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    EXPECT_LE(LevelManager::CurrentLevel(engine.world()), 100'000);
}

TEST_F(RewardsTest, OtherModesPayTheRewardLeftFromClassicAndChallengesDoNot) {
    StartCatalogue();
    LevelManager::LoadLevel(engine.world(), 1); // 80
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    // Loading a level in this mode leaves the reward alone, so finishing it pays the 80 set by the
    // classic load above. No classic level has been finished, so the whole balance comes from this
    // one completion.
    LevelManager::LoadLevel(engine.world(), 1);
    LevelManager::FinishCurrent(engine.world());
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 80);
}

TEST_F(RewardsTest, GaugeStartsAtMinusTenAndCountsNormalLevels) {
    StartCatalogue();
    EXPECT_EQ(LevelManager::BonusProgress(engine.world()), -10);
    FinishClassic(1, 4);
    // The fallback of 99 shows that the gauge was really written: a missing key would read as 99
    // and not as -9.
    EXPECT_EQ(prefs().GetInt("bonusprogress", 99), -9);
    // Twenty normal completions on a fresh install bring the first challenge.
    for (int i = 0; i < 18; ++i)
        FinishClassic(1, 4);
    // Nineteen completions have taken the gauge from -10 to 9, one short of the 10 that makes a
    // challenge available. Replaying the same level counts each time.
    EXPECT_FALSE(LevelManager::BonusAvailable(engine.world()));
    FinishClassic(1, 4);
    EXPECT_TRUE(LevelManager::BonusAvailable(engine.world()));
}

TEST_F(RewardsTest, ChallengeRewardAndWagerFollowTheCrystalsHeld) {
    struct Case {
        GameMode mode;
        int crystals, reward, wager;
    };
    // In these rows the wager is half the reward, rounded down, and no more than the crystals
    // held: 75 gives 37, but a player with 0 wagers 0. The special level pays 500 with no wager,
    // however many crystals there are.
    const std::vector<Case> cases = {
        {GameMode::BonusSwipesLimit, 1000, 600, 300}, {GameMode::BonusSwipesLimit, 2400, 2400, 1200},
        {GameMode::BonusTimeLimit, 50, 75, 37},       {GameMode::BonusTimeLimit, 0, 75, 0},
        {GameMode::BonusSwipesLimit, 150, 150, 75},   {GameMode::SpecialLevel, 0, 500, 0},
        {GameMode::SpecialLevel, 5000, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelManager::ModeName(c.mode)) + " with " + std::to_string(c.crystals));
        prefs().DeleteAll();
        NewGame();
        OfferChallenge(c.mode, 0, c.crystals);
        EXPECT_EQ(LevelManager::BonusReward(engine.world()), c.reward);
        EXPECT_EQ(LevelManager::BonusWager(engine.world()), c.wager);
    }
}

// The number of finished special levels is read from the store. With 0 or 2 finished, the next one
// is offered as 1 or 3; with 3 finished none is left, and the draw must keep to the other two
// modes.
TEST_F(RewardsTest, SpecialChallengesComeInOrderUntilAllAreFinished) {
    struct Case {
        int finished; // special levels finished so far
        bool specialPossible;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE("finished " + std::to_string(c.finished));
        prefs().DeleteAll();
        prefs().SetInt("lastFinishedLevelSpecialLevel", c.finished);
        NewGame();
        StartCatalogue();
        std::set<GameMode> drawn;
        // A single draw shows one mode, so many are gathered in a set before asking which modes
        // can come up. The number is checked on every draw, since its range depends on the mode.
        for (int i = 0; i < 200; ++i) {
            LevelManager::GenerateNextBonusLevel(engine.world());
            const GameMode mode = LevelManager::NextBonusMode(engine.world());
            drawn.insert(mode);
            const int n = LevelManager::NextBonusLevelNumber(engine.world());
            // Special levels are numbered from 1, while the swipe and time challenges are numbered
            // from 0.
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
        // A set holds a mode once however often it was drawn, so the count is 1 for possible and 0
        // for impossible.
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
    // With 1000 crystals the swipe and time challenges take a wager of 300 and pay 600: 1000 to
    // 700 to 1300. The special level takes nothing and pays 500. Scene names count from 1, so
    // swipe number 1 is "Bonus Swipe 2", while special number 2 is "Picture 2".
    const std::vector<Case> cases = {
        {GameMode::Classic, GameMode::BonusSwipesLimit, 1, "Bonus Swipe 2", 700, 1300},
        {GameMode::SwipeLimit, GameMode::BonusTimeLimit, 0, "Bonus Time 1", 700, 1300},
        {GameMode::Classic, GameMode::SpecialLevel, 2, "Picture 2", 1000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LevelManager::ModeName(c.challenge));
        prefs().DeleteAll();
        NewGame();
        OfferChallenge(c.challenge, c.number, 1000);
        // The mode to come back to is the one in play when the challenge starts, so it is set
        // after the offer and before StartBonusLevel.
        LevelManager::SetGameMode(engine.world(), c.from, false);
        LevelManager::StartBonusLevel(engine.world());
        EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), c.challenge);
        EXPECT_EQ(LoadedScene(), c.scene);
        EXPECT_EQ(MoneyManager::Crystals(engine.world()), c.crystalsAfterWager);
        // Accepting resets the gauge in memory only.
        EXPECT_EQ(LevelManager::BonusProgress(engine.world()), 0);
        EXPECT_EQ(prefs().GetInt("bonusprogress"), 10);
        // A second press of the control does nothing.
        LevelManager::StartBonusLevel(engine.world());
        // A second wager would have brought the balance below the amount left after the first.
        EXPECT_EQ(MoneyManager::Crystals(engine.world()), c.crystalsAfterWager);

        LevelManager::FinishCurrent(engine.world());
        EXPECT_EQ(UICanvas::LevelFinishedCount(engine.world()), 1);
        EXPECT_EQ(MoneyManager::Crystals(engine.world()), c.crystalsAfterWin);
        EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), c.from);
        // Completing the challenge writes the emptied gauge to the store. It stays at 0 because a
        // challenge, unlike a normal level, does not count towards the next one.
        EXPECT_EQ(prefs().GetInt("bonusprogress", 99), 0);
        EXPECT_EQ(LevelManager::GetLastFinishedForGameMode(engine.world(), c.challenge), c.number);
    }
}

TEST_F(RewardsTest, ChallengeAfterChallengeStillReturnsToTheNormalMode) {
    OfferChallenge(GameMode::BonusSwipesLimit, 0, 1000);
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    LevelManager::StartBonusLevel(engine.world());
    LevelManager::FinishCurrent(engine.world());
    ASSERT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SwipeLimit);
    // Accepting the first challenge emptied the gauge, so it is filled again before the second is
    // started.
    LevelManager::SetBonusProgress(engine.world(), 10);
    Manager().nextBonusMode = GameMode::BonusTimeLimit;
    LevelManager::StartBonusLevel(engine.world());
    // Going from one challenge mode straight to another keeps the mode to return to.
    LevelManager::SetGameMode(engine.world(), GameMode::BonusSwipesLimit, false);
    // The mode just before this one was itself a challenge. Remembering simply the previous mode
    // would return the player to the time challenge instead of to SwipeLimit.
    LevelManager::FinishCurrent(engine.world());
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SwipeLimit);
}

TEST_F(RewardsTest, SkippingAFailedChallengeLosesTheWagerAndLoadsTheEarlierMode) {
    OfferChallenge(GameMode::BonusTimeLimit, 0, 1000);
    LevelManager::StartBonusLevel(engine.world());
    ASSERT_EQ(LoadedScene(), "Bonus Time 1");
    LevelManager::SkipBonusLevel(engine.world());
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::Classic);
    // Skipping also loads the level of the earlier mode. The balance stays at 700: the wager of
    // 300 is not given back and no reward is paid.
    EXPECT_EQ(LoadedScene(), "Classic 1");
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 700);
    // Outside a turn or time challenge there is nothing to skip.
    LevelManager::SetGameMode(engine.world(), GameMode::SwipeLimit, false);
    LevelManager::SkipBonusLevel(engine.world());
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SwipeLimit);
}

TEST_F(RewardsTest, DecliningResetsTheGaugeInMemoryOnly) {
    OfferChallenge(GameMode::BonusSwipesLimit, 0, 1000);
    ASSERT_TRUE(LevelManager::BonusAvailable(engine.world()));
    LevelManager::DismissChallenge(engine.world());
    EXPECT_FALSE(LevelManager::BonusAvailable(engine.world()));
    EXPECT_EQ(prefs().GetInt("bonusprogress"), 10);
    // Turning the challenge down costs nothing, since the wager is taken only on accepting.
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 1000);
    // The next completed level writes the new value.
    FinishClassic(1, 4);
    // Counting goes on from the 0 in memory, not from the 10 still in the store, which would have
    // given 11.
    EXPECT_EQ(prefs().GetInt("bonusprogress"), 1);
}
