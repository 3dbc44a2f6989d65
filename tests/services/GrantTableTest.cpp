// Every rewarded tag's grant on the game's own first scene: each case sets
// up what its owner needs, earns the reward (a bought skip stands in for the
// advert, so the grant runs at once), and looks at the effect.
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/Connection.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/ProgressEventLog.h"
#include "platform/services/PurchaseStore.h"
#include "screens/UICanvas.h"
#include "services/ServiceScreenRequests.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the real "Main" scene headless, with no fake services in between. The members are public
// because the lambdas in the table sit in a class derived from this one and reach them through a
// GrantTableTest&, which protected access would refuse.
class GrantTableTest : public ::testing::Test {
  public:
    // The engine member is already built when this body runs. The behaviours are registered here,
    // ahead of the scene load in StartGame.
    GrantTableTest() { RegisterGameBehaviours(); }
    // Empties the world while the engine is still whole, as members are destroyed after this body.
    ~GrantTableTest() override { engine.world().Clear(); }
    // Adds the level scenes to the content before "Main" is loaded, then runs five frames and
    // checks that the ads and the board are up. A failed ASSERT leaves this helper alone, not the
    // test that called it.
    void StartGame() {
        LevelSceneBuilder::AddLevelScenes(engine.content());
        ASSERT_TRUE(engine.world().LoadSceneNow("Main").empty());
        engine.RunFrames(5);
        ASSERT_NE(TimedAds::Instance(engine.world()), nullptr);
        ASSERT_TRUE(engine.world().System<Board>().IsInitialized());
    }
    // Loads a level and gives it the same five frames as StartGame, so a case reads its starting
    // values from a level that has come up.
    void LoadAndSettle(int level) {
        LevelManager::LoadLevel(engine.world(), level);
        engine.RunFrames(5);
    }
    // Earns the reward of `tag` through a bought skip.
    void Earn(const std::string& tag) {
        // Exactly one skip is set, whatever an earlier case left, so a count of 0 afterwards shows
        // that this call spent it.
        TimedAds::SetSkipsCount(engine.world(), 1);
        TimedAds::Instance(engine.world())->ShowRewarded(tag);
        ASSERT_EQ(TimedAds::SkipsCount(engine.world()), 0) << tag << " was not granted";
    }
    int UnlockedBrickSkins() {
        int n = 0;
        for (int i = 0; i < SkinManager::BrickSkinsCount(engine.world()); ++i)
            n += SkinManager::IsBrickSkinUnlocked(engine.world(), i) ? 1 : 0;
        return n;
    }
    // Gives the lowest index still locked, or -1 when no skin is locked; the caller has to test
    // for that before using it as an index.
    int LockedBrickSkin() {
        for (int i = 0; i < SkinManager::BrickSkinsCount(engine.world()); ++i)
            if (!SkinManager::IsBrickSkinUnlocked(engine.world(), i)) return i;
        return -1;
    }

    // The seed and the frame time are fixed so that runs repeat. At a sixtieth of a second a
    // frame, 240 frames come to four seconds.
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 11, .headlessFrameTime = 1.0f / 60.0f}};
};

// Walks a table of tags through arrange, earn and check. The cases share one world and run in
// table order, so crystals, unlocked skins and the current level carry over; checks therefore
// compare with a value noted in arrange, or set up their own starting point.
TEST_F(GrantTableTest, EveryTagGrantsWhatItStandsFor) {
    struct Case {
        const char* tag;
        std::function<void(GrantTableTest&)> arrange;
        std::function<void(GrantTableTest&)> earn; // empty: Earn(tag)
        std::function<void(GrantTableTest&)> check;
    };
    // The lambdas capture these by reference and reuse them from case to case, so a case that
    // reads one in its check must first set it in its arrange.
    int before = 0;
    int skin = -1;
    std::vector<std::string> oneShot;
    const std::vector<Case> cases = {
        {"store_get250",
         [&](auto&) { before = MoneyManager::Crystals(engine.world()); },
         {},
         [&](auto&) { EXPECT_EQ(MoneyManager::Crystals(engine.world()), before + 250); }},
        {"add100_reward",
         [&](auto& t) {
             t.LoadAndSettle(1);
             before = MoneyManager::Crystals(engine.world());
         },
         {},
         [&](auto&) { EXPECT_EQ(MoneyManager::Crystals(engine.world()), before + 100); }},
        {"triple_reward",
         [&](auto& t) {
             t.LoadAndSettle(1);
             // On a reward of 40 the grant adds 80, twice the reward; together with the 40 itself
             // that makes the triple, 120.
             LevelManager::SetLevelReward(engine.world(), 40);
             before = MoneyManager::Crystals(engine.world());
         },
         {},
         [&](auto&) { EXPECT_EQ(MoneyManager::Crystals(engine.world()), before + 80); }},
        {"add_turn_limit",
         [&](auto&) { before = LevelManager::MovesOrTimeLimit(engine.world()); },
         {},
         [&](auto&) { EXPECT_EQ(LevelManager::MovesOrTimeLimit(engine.world()), before + 3); }},
        {"bonus_retry",
         [&](auto& t) {
             t.LoadAndSettle(2);
             // Loading level 2 may log events too, so the log is emptied here and what the check
             // finds comes from the retry.
             ProgressEventLog::Of(engine.world()).Reset();
         },
         {},
         [&](auto&) {
             ASSERT_FALSE(ProgressEventLog::Of(engine.world()).Logged().empty())
                 << "the level is loaded again";
             // The level stands second in the event's "levels" list, as text padded with zeros to
             // five digits.
             EXPECT_EQ(ProgressEventLog::Of(engine.world()).Logged().back()["levels"][1], "00002");
         }},
        {"rewarded_skiplevel",
         [&](auto& t) {
             t.LoadAndSettle(1);
             before = LevelManager::FinishedCount(engine.world());
         },
         {},
         [&](auto& t) {
             // The finished count is read four seconds of game time later, not straight after the
             // grant.
             t.engine.RunFrames(240);
             EXPECT_EQ(LevelManager::FinishedCount(engine.world()), before + 1);
         }},
        {"rewarded_sliceemall",
         [&](auto& t) {
             t.LoadAndSettle(20); // Classic's first level with a joined figure
             // Without a join to begin with, the count of 0 in the check would prove nothing.
             ASSERT_GT(Connection::ActiveConnectionsCount(engine.world()), 0);
         },
         {},
         [&](auto& t) {
             t.engine.RunFrames(2); // a cut join goes at the end of the frame
             EXPECT_EQ(Connection::ActiveConnectionsCount(engine.world()), 0);
         }},
        {"play_special_level",
         [&](auto&) {
             LevelManager::SetBonusProgress(engine.world(), 10); // a challenge is on offer
             // Noted before the reward is earned, so that the check compares the mode being played
             // with the one that was on offer.
             before = static_cast<int>(LevelManager::NextBonusMode(engine.world()));
         },
         {},
         [&](auto&) {
             EXPECT_EQ(static_cast<int>(LevelManager::CurrentGameMode(engine.world())), before)
                 << "the challenge is played";
             // Puts Classic back, since the cases that follow run in the same world.
             LevelManager::SetGameMode(engine.world(), LevelManager::GameMode::Classic, false);
         }},
        {"retry_level",
         {},
         [&](auto&) {
             // This case does not go through Earn, because the level to retry is passed with the
             // request, so it has to set its own skip.
             TimedAds::SetSkipsCount(engine.world(), 1);
             TimedAds::ShowRewardedToRetryLevel(engine.world(), 3);
         },
         [&](auto&) {
             EXPECT_EQ(LevelManager::CurrentLevel(engine.world()), 3);
             EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
         }},
        {"rewarded_unlockmeshskin", [&](auto&) { skin = LockedBrickSkin(); },
         [&](auto&) {
             // Stops here when LockedBrickSkin found nothing and gave -1.
             ASSERT_GE(skin, 0);
             TimedAds::SetSkipsCount(engine.world(), 1);
             TimedAds::ShowRewardedToUnlockSkin(engine.world(), skin);
         },
         [&](auto&) { EXPECT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), skin)); }},
        {"rewarded_unlockrandom",
         [&](auto&) { before = UnlockedBrickSkins(); },
         {},
         [&](auto&) { EXPECT_EQ(UnlockedBrickSkins(), before + 1); }},
        {"rewarded_skinoffer",
         [&](auto&) { skin = SkinManager::GenerateSpecialOfferID(engine.world()); },
         {},
         [&](auto&) {
             ASSERT_GE(skin, 0) << "the catalogue has a special offer skin";
             EXPECT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), skin));
             EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), skin);
         }},
        {"extra_coupons",
         [&](auto&) {
             before = MoneyManager::Crystals(engine.world());
             // The listener writes to a local of the test, which outlives the loop. It shows that
             // the tag reaches a one-time listener, while the crystals must stay as they were.
             TimedAds::Of(engine.world()).onRewardedEndOnce.AddListener([&](const std::string& tag, bool) {
                 oneShot.push_back(tag);
             });
         },
         {},
         [&](auto&) {
             EXPECT_EQ(oneShot, std::vector<std::string>{"extra_coupons"});
             EXPECT_EQ(MoneyManager::Crystals(engine.world()), before)
                 << "granted by the screen's listener only";
         }},
        {"rewarded_hint",
         [&](auto&) {
             before = 0;
             // Here the shared number serves as a counter, and its address as the owner's key
             // under which the check removes the listener again.
             engine.world().System<ServiceScreenRequests>().onHintGranted.AddListener([&] { ++before; },
                                                                                      &before);
         },
         {},
         [&](auto&) {
             EXPECT_EQ(before, 1) << "the in-level hint hears that it was paid for";
             engine.world().System<ServiceScreenRequests>().onHintGranted.RemoveListenersOf(&before);
         }},
        {"not_a_tag",
         [&](auto&) { before = MoneyManager::Crystals(engine.world()); },
         {},
         [&](auto&) { EXPECT_EQ(MoneyManager::Crystals(engine.world()), before); }},
    };
    // Building the table runs none of its lambdas, so the game can be started after it.
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Both arrange and earn may be left empty, and calling an empty std::function throws,
        // hence the tests.
        if (c.arrange) c.arrange(*this);
        if (c.earn) {
            c.earn(*this);
            // A case with its own earn step never passes its tag itself; this shows that the
            // request it made went out under the tag in the table.
            EXPECT_EQ(TimedAds::Of(engine.world()).currentRV, c.tag);
        } else {
            // For "not_a_tag" this also asserts that the skip is spent, though no crystals are
            // paid.
            Earn(c.tag);
        }
        c.check(*this);
        // Two frames let work put off to the end of a frame finish before the next case takes its
        // starting values.
        engine.RunFrames(2);
    }
}

// The game's two catalogues agree: every legendary skin can be bought, and
// buying it through the store's dialog unlocks that skin.
TEST_F(GrantTableTest, EveryLegendarySkinIsAProductThatUnlocksIt) {
    StartGame();
    PurchaseStore& store = PurchaseStore::Of(engine.world());
    ASSERT_TRUE(store.IsInitialised());
    int legendary = 0;
    for (int i = 0; i < SkinManager::BrickSkinsCount(engine.world()); ++i) {
        const std::string id = SkinManager::GetIAPID(engine.world(), i);
        // A skin with an empty id has no product to buy and is passed over.
        if (id.empty()) continue;
        ++legendary;
        SCOPED_TRACE(id);
        ASSERT_TRUE(store.IsAvailableToPurchase(id));
        // Must hold before the purchase, or the same check after it would pass without the
        // purchase having done anything.
        ASSERT_FALSE(SkinManager::IsBrickSkinUnlocked(engine.world(), i));
        store.InitiatePurchase(id);
        store.Confirm();
        EXPECT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), i));
        EXPECT_FALSE(store.IsAvailableToPurchase(id)) << "owned now";
    }
    // Guards against a loop that passed over every skin and so checked nothing.
    EXPECT_GT(legendary, 0);
}

} // namespace
