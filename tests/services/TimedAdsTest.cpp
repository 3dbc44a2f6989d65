/*
 * Checks when TimedAds lets an advert on screen, what an advert grants and what is left in Prefs,
 * with LocalAdNetwork playing the advert company. A test sets Prefs keys and network switches,
 * builds the scene with Start, moves the clock, asks for an advert and answers it with Close,
 * WatchToEnd or FailShowing. Keys and switches that start-up should see have to be set before
 * Start. Interstitials and granted rewards share one cooldown through lastShot, which holds whole
 * seconds. An interstitial's callback runs at once if nothing is shown, and otherwise waits for
 * the close.
 */
#include "ServicesFixture.h"

#include "board/Board.h"
#include "board/Connection.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/AppEventLog.h"
#include "platform/storage/Prefs.h"
#include "services/TimedAds.h"

namespace {

using Showing = LocalAdNetwork::Showing;

class TimedAdsTest : public ServicesFixture {
  protected:
    // Asks for an interstitial at `time`; true when one is on screen.
    bool AskAt(double time, int* callbacks) {
        // The clock is moved first because the cooldown is measured against game time at the
        // moment of asking.
        SetGameTime(time);
        // The callback may run inside this call or much later, on the close, so the counter behind
        // the pointer must outlive the advert. Whether one was shown is read from the network,
        // which would also report an advert still open from an earlier ask.
        TimedAds::TryShowInterstitial(engine.world(), [callbacks] { ++*callbacks; });
        return Network().CurrentlyShowing() == Showing::Interstitial;
    }
};

// lastShot starts at 15 and not 0, so the first interstitial has to wait until game time is past
// 45. The -1 default tells a skip count written as 0 from a key that was not written.
TEST_F(TimedAdsTest, StartUpSetsTheFirstCooldownAndWritesMissingSkips) {
    Start();
    EXPECT_EQ(TimedAds::Of(engine.world()).lastShot, 15);
    EXPECT_EQ(TimedAds::Of(engine.world()).cooldownSeconds, 30);
    EXPECT_TRUE(TimedAds::Of(engine.world()).isInitialized);
    EXPECT_TRUE(prefs().HasKey("skipsCount"));
    EXPECT_EQ(prefs().GetInt("skipsCount", -1), 0);
    EXPECT_TRUE(Network().IsInterstitialReady());
}

TEST_F(TimedAdsTest, InterstitialCooldownIsStrictAndCountsFromTheClose) {
    Start();
    int callbacks = 0;
    // 45 - 15 = 30 is not more than the cooldown: the callback runs at once.
    EXPECT_FALSE(AskAt(45.0, &callbacks));
    EXPECT_EQ(callbacks, 1);
    // 45.5 - 15 = 30.5 is more than 30, so this one is shown.
    EXPECT_TRUE(AskAt(45.5, &callbacks));
    EXPECT_EQ(callbacks, 1) << "the callback waits for the close";
    Network().Close();
    EXPECT_EQ(callbacks, 2);

    // The next one is loaded 10 s after the close.
    engine.RunFrames(1);
    SetGameTime(100.7);
    // Loads by hand instead of running the frames of that wait.
    Network().LoadInterstitial();
    EXPECT_TRUE(AskAt(100.7, &callbacks));
    Network().Close(); // closed at 100.7: lastShot = 100
    EXPECT_EQ(TimedAds::Of(engine.world()).lastShot, 100);
    Network().LoadInterstitial();
    // 130 - 100 = 30 is still refused, while 130.05 - 100 = 30.05 passes. With the fraction of
    // 100.7 kept, the second ask would be at 29.35 seconds and refused, so this pair also pins the
    // rounding down.
    EXPECT_FALSE(AskAt(130.0, &callbacks));
    EXPECT_TRUE(AskAt(130.05f, &callbacks));
}

// A reward granted at 200.9 sets lastShot to 200. The ask at 230 is then exactly 30 seconds on and
// refused, and the one at 230.5 goes through.
TEST_F(TimedAdsTest, GrantedRewardBlocksInterstitialsForAFullCooldown) {
    Start();
    SetGameTime(200.9);
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    ASSERT_EQ(Network().CurrentlyShowing(), Showing::Rewarded);
    Network().WatchToEnd();
    EXPECT_EQ(TimedAds::Of(engine.world()).lastShot, 200);
    int callbacks = 0;
    EXPECT_FALSE(AskAt(230.0, &callbacks));
    EXPECT_TRUE(AskAt(230.5, &callbacks));
}

// Goes through four endings without a reward: closed early, failed while showing, no video to
// show, and nothing to cut. Each must tell its listener "not granted" once, leave the crystals
// alone and not touch the cooldown.
TEST_F(TimedAdsTest, RewardedEndedWithoutRewardGrantsNothingAndTellsTheOneShotListenersOnce) {
    Start();
    const int crystals = MoneyManager::Crystals(engine.world());
    std::vector<std::string> raised;
    // Adds one listener that is meant for a single ending. It is called before each ask because
    // the last two cases end without an answer from the network, so a listener added after
    // ShowRewarded would be too late.
    const auto listen = [&] {
        TimedAds::Of(engine.world()).onRewardedEndOnce.AddListener([&](const std::string& tag, bool ok) {
            raised.push_back(tag + (ok ? ":granted" : ":not granted"));
        });
    };
    listen();
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    Network().Close(); // before its end
    listen();
    TimedAds::Instance(engine.world())->ShowRewarded("extra_coupons");
    Network().FailShowing();
    listen();
    Network().switches.rewardedAvailable = false;
    TimedAds::Instance(engine.world())->ShowRewarded("extra_coupons"); // nothing to show
    listen();
    TimedAds::Instance(engine.world())->ShowRewarded("rewarded_sliceemall"); // no join to cut
    Network().switches.rewardedAvailable = true;
    EXPECT_EQ(TimedAds::Of(engine.world()).lastShot, 15) << "only a granted reward restarts the cooldown";
    // A later granted reward no longer reaches the listeners of those.
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    Network().WatchToEnd();
    EXPECT_EQ(raised,
              (std::vector<std::string>{"store_get250:not granted", "extra_coupons:not granted",
                                        "extra_coupons:not granted", "rewarded_sliceemall:not granted"}));
    // The first ask had the same tag but was closed early, so a gain of 500 would mean that it had
    // paid as well.
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), crystals + 250)
        << "the last store_get250 alone was granted";
    listen();
    TimedAds::Instance(engine.world())->ShowRewarded("extra_coupons");
    Network().WatchToEnd();
    EXPECT_EQ(raised.back(), "extra_coupons:granted");
    EXPECT_EQ(TimedAds::Of(engine.world()).onRewardedEndOnce.ListenerCount(), 0u);
}

// The key is set before Start, as for a player who bought the product in an earlier session. At
// 500 seconds the cooldown is long over, so the key alone holds the interstitial back. The
// callback still has to run, or whatever waits for the advert would not go on.
TEST_F(TimedAdsTest, NoAdsMeansNoInterstitialNoBannerButRewardedStillWork) {
    prefs().SetInt("noads", 1);
    Start();
    int callbacks = 0;
    EXPECT_FALSE(AskAt(500, &callbacks));
    EXPECT_EQ(callbacks, 1);
    TimedAds::SetBannerState(engine.world(), true);
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_FALSE(TimedAds::Instance(engine.world())->bannerBackPlate->gameObject().ActiveSelf());
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    EXPECT_EQ(Network().CurrentlyShowing(), Showing::Rewarded);
}

// Covers the purchase made during play. The banner and its plate are first checked to be visible,
// since otherwise finding them hidden afterwards would prove nothing.
TEST_F(TimedAdsTest, DisableAdsWritesTheKeyAndHidesTheBanner) {
    Start();
    TimedAds::SetBannerState(engine.world(), true);
    ASSERT_TRUE(Network().IsBannerVisible());
    ASSERT_TRUE(TimedAds::Instance(engine.world())->bannerBackPlate->gameObject().ActiveSelf());
    TimedAds::DisableAds(engine.world());
    EXPECT_EQ(prefs().GetInt("noads"), 1);
    EXPECT_FALSE(Network().IsBannerVisible());
    EXPECT_FALSE(TimedAds::Instance(engine.world())->bannerBackPlate->gameObject().ActiveSelf());
    int callbacks = 0;
    EXPECT_FALSE(AskAt(500, &callbacks));
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TimedAdsTest, BannerIsShownOnlyThroughTheBannerState) {
    Start();
    EXPECT_FALSE(Network().IsBannerVisible()) << "hidden as soon as it loaded";
    TimedAds::SetBannerState(engine.world(), true);
    EXPECT_TRUE(Network().IsBannerVisible());
    TimedAds::SetBannerState(engine.world(), false);
    EXPECT_FALSE(Network().IsBannerVisible());
}

// With 2 skips stored, the reward is paid at once, the count falls to 1 in memory and in Prefs,
// and the network shows nothing.
TEST_F(TimedAdsTest, ASkipReplacesTheAdvertWithoutAnEvent) {
    prefs().SetInt("skipsCount", 2);
    Start();
    const int crystals = MoneyManager::Crystals(engine.world());
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), crystals + 250);
    EXPECT_EQ(TimedAds::SkipsCount(engine.world()), 1);
    EXPECT_EQ(prefs().GetInt("skipsCount"), 1);
    EXPECT_EQ(Network().ShownCount(), 0);
    EXPECT_TRUE(AppEventNames().empty());
}

// The skip must not be spent when there is nothing to cut: the count stays at 1, although
// currentRV already holds the new tag.
TEST_F(TimedAdsTest, SliceAllWithoutConnectionsDoesNothingButTakesTheTag) {
    prefs().SetInt("skipsCount", 1);
    Start();
    ASSERT_EQ(Connection::ActiveConnectionsCount(engine.world()), 0);
    TimedAds::Instance(engine.world())->ShowRewarded("rewarded_sliceemall");
    EXPECT_EQ(TimedAds::Of(engine.world()).currentRV, "rewarded_sliceemall");
    EXPECT_EQ(TimedAds::SkipsCount(engine.world()), 1);
    EXPECT_EQ(Network().ShownCount(), 0);
}

TEST_F(TimedAdsTest, RewardedAvailability) {
    // Sets the field directly, before any start-up, to show that a skip in hand is not enough on
    // its own. Start later takes its count from the Prefs key set below.
    TimedAds::Of(engine.world()).skipsCount = 1;
    EXPECT_FALSE(TimedAds::IsRewardedVideoAvailable(engine.world())) << "never before start-up";
    prefs().SetInt("skipsCount", 1);
    Network().switches.rewardedAvailable = false;
    Start();
    EXPECT_TRUE(TimedAds::IsRewardedVideoAvailable(engine.world())) << "a skip stands in for the advert";
    // With the last skip gone, the answer depends on the network alone, which the two checks that
    // follow switch from off to on.
    TimedAds::SetSkipsCount(engine.world(), 0);
    EXPECT_FALSE(TimedAds::IsRewardedVideoAvailable(engine.world()));
    Network().switches.rewardedAvailable = true;
    EXPECT_TRUE(TimedAds::IsRewardedVideoAvailable(engine.world()));
}

TEST_F(TimedAdsTest, BannerPlateHeights) {
    struct Case {
        float nativeHeight, width, scale;
        int units;
    };
    // The height and width are in pixels and are divided by the scale. The last two cases sit on
    // either side of the limit: 1456 / 2 = 728 units wide gives 90, and 1454 / 2 = 727 gives 50. A
    // width of 728 pixels at scale 2 is just 364 units and gives 50.
    for (const Case c : {Case{2340, 1080, 3, 50}, Case{2048, 1536, 2, 90}, Case{1440, 728, 2, 50},
                         Case{1442, 1456, 2, 90}, Case{1442, 1454, 2, 50}})
        EXPECT_EQ(TimedAds::BannerHeightUnits(c.nativeHeight, c.width, c.scale), c.units)
            << c.nativeHeight << " x " << c.width << " at " << c.scale;

    // The screen must be set before Start, which sizes the plate. At a scale of 3 the screen is
    // 1080 / 3 = 360 units wide, so the banner is 50 units high and the plate 50 x 3 = 150 pixels.
    engine.screen().width = 1080;
    engine.screen().height = 2340;
    engine.screen().dpi = 480; // a display scale of 3
    Start();
    const Vec2 size = TimedAds::Instance(engine.world())->bannerBackPlate->sizeDelta;
    EXPECT_FLOAT_EQ(size.x, 0);
    EXPECT_FLOAT_EQ(size.y, 150);
}

TEST_F(TimedAdsTest, FailuresAreRetriedAfterTenSeconds) {
    Network().switches.failInterstitialLoads = true;
    Network().switches.failBannerLoads = true;
    Start();
    EXPECT_FALSE(Network().IsInterstitialReady());
    Network().switches = {};
    // 540 frames at 1/60 s make 9 seconds, so no retry is due yet. The next 63 bring the total to
    // 603 frames or 10.05 seconds, just past the retry. The switches were put back to their
    // defaults before this, so the retry can succeed.
    engine.RunFrames(9 * 60);
    EXPECT_FALSE(Network().IsInterstitialReady());
    engine.RunFrames(61 + 2);
    EXPECT_TRUE(Network().IsInterstitialReady());
    TimedAds::SetBannerState(engine.world(), true);
    EXPECT_TRUE(Network().IsBannerVisible()) << "the banner was requested again too";
}

// A failed showing does not run the waiting callback. The next ask replaces it with its own, which
// runs at once, so the first callback is lost and its count stays at 0.
TEST_F(TimedAdsTest, ShowFailureKeepsTheCallbackUntilTheNextAsk) {
    Start();
    int first = 0, second = 0;
    SetGameTime(60);
    TimedAds::TryShowInterstitial(engine.world(), [&] { ++first; });
    Network().FailShowing();
    EXPECT_EQ(first, 0);
    TimedAds::TryShowInterstitial(engine.world(), [&] { ++second; });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TimedAdsTest, RewardButtonAppearsAfterFifteenSecondsOutsideChallenges) {
    struct Case {
        LevelManager::GameMode mode;
        bool shown;
    };
    for (const Case c :
         {Case{LevelManager::GameMode::Classic, true}, Case{LevelManager::GameMode::TimeLimit, true},
          Case{LevelManager::GameMode::BonusSwipesLimit, false},
          Case{LevelManager::GameMode::BonusTimeLimit, false}}) {
        // All cases share one engine, so the scene is built in the first round only.
        // ResetRewardButtonTimer hides the button and starts the wait again for each later mode.
        if (!TimedAds::Instance(engine.world())) Start();
        GameObject& button = *TimedAds::Instance(engine.world())->rewardButton;
        LevelManager::SetCurrentGameMode(engine.world(), c.mode);
        TimedAds::ResetRewardButtonTimer(engine.world());
        EXPECT_FALSE(button.ActiveSelf());
        engine.RunFrames(14 * 60);
        EXPECT_FALSE(button.ActiveSelf());
        // 840 + 62 = 902 frames are 15.03 seconds, just past the limit, while the check before it
        // was made at 14.
        engine.RunFrames(62);
        EXPECT_EQ(button.ActiveSelf(), c.shown) << LevelManager::ModeName(c.mode);
    }
}

// Plays 5 seconds, spends 60 in the background, then plays 9 and about 1 more. If the minute away
// counted, the 15 second video would be over on return and the reward paid too early.
TEST_F(TimedAdsTest, ARewardedVideoPlaysOnlyWhileTheAppRuns) {
    Start();
    Network().rewardedSeconds = 15;
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    const int crystals = MoneyManager::Crystals(engine.world());
    engine.RunFrames(5 * 60);
    engine.Pause(true); // the app goes to the background for a minute
    engine.time().realTime += 60;
    Network().Update();
    EXPECT_FALSE(Network().RewardEarned());
    engine.Pause(false);
    EXPECT_NEAR(Network().Played(), 5.0, 0.05);
    engine.RunFrames(9 * 60);
    Network().Update();
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), crystals) << "one second still to play";
    engine.RunFrames(62);
    Network().Update();
    EXPECT_TRUE(Network().RewardEarned());
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), crystals + 250);
}

TEST_F(TimedAdsTest, AWrongApplicationKeyLoadsNothing) {
    // The accepted key has eight lower-case hexadecimal digits. The refused ones include capitals,
    // one digit too few, one too many, and a letter beyond f.
    for (const char* key : {"", "0A1B2C3D", "0a1b2c3", "0a1b2c3d4", "0a1b2c3g"})
        EXPECT_FALSE(LocalAdNetwork::IsValidApplicationKey(key)) << key;
    EXPECT_TRUE(LocalAdNetwork::IsValidApplicationKey("09afbe12"));
    // The edit changes the field before the scene is built, so start-up already sees the wrong
    // key. No skips are stored here, which leaves the network as the one source of a rewarded
    // video.
    Start([](nlohmann::json& f) { f["applicationKey"] = "NOTAKEY1"; });
    EXPECT_FALSE(Network().IsInterstitialReady());
    EXPECT_FALSE(TimedAds::IsRewardedVideoAvailable(engine.world()));
}

} // namespace
