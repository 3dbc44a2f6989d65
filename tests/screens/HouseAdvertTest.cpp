// The house adverts promote only what the player can reach now, and each
// advert's button takes the player there once the advert has closed.
#include "HomeFixture.h"

#include "platform/core/World.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/UICanvas.h"
#include "services/AdOverlay.h"
#include "services/TimedAds.h"

#include <set>

namespace {

// Drives the local ad network by hand and reads the advert's button from the AdOverlay in the
// world. ActionsOver gathers the button texts of a run of interstitials, and Follow shows them
// until the wanted one turns up and clicks it, so no test depends on the order of the adverts.
// Tests set progress before Start, then check where a click led through the UI state, the mode or
// the scene. Rewarded videos go through TimedAds instead.
class HouseAdvertTest : public HomeFixture {
  protected:
    // Looked up on each call, so no reference is kept across the new games a test may start. at(0)
    // throws if the world holds no overlay.
    AdOverlay& Overlay() { return *engine.world().FindAll<AdOverlay>().at(0); }
    LocalAdNetwork& Network() { return LocalAdNetwork::Of(engine.world()); }
    // The button texts of the interstitials shown one after another.
    std::set<std::string> ActionsOver(int adverts) {
        std::set<std::string> seen;
        for (int i = 0; i < adverts; ++i) {
            Network().LoadInterstitial(); // the game reloads 10 s after a close
            Network().ShowInterstitial();
            engine.RunFrames(2);
            // A set, so repeats and order do not matter to the comparison.
            seen.insert(Overlay().callToActionText->text);
            // Closed without a click, so gathering the texts follows none of the adverts.
            Network().Close();
            engine.RunFrames(2);
        }
        return seen;
    }
    // Shows interstitials until the one with that button, and presses it.
    void Follow(const std::string& action) {
        // Eight tries are twice the four button texts these tests know, which leaves room for
        // repeats.
        for (int i = 0; i < 8; ++i) {
            Network().LoadInterstitial(); // the game reloads 10 s after a close
            Network().ShowInterstitial();
            engine.RunFrames(2);
            if (Overlay().callToActionText->text == action) {
                Overlay().advertButton->Click();
                engine.RunFrames(5);
                return;
            }
            Network().Close();
            engine.RunFrames(2);
        }
        ADD_FAILURE() << "no advert for " << action;
    }
};

TEST_F(HouseAdvertTest, AdvertsPromoteOnlyWhatIsOpen) {
    struct Case {
        int classic, bonusProgress;
        std::set<std::string> actions;
    };
    for (const Case& c :
         {Case{0, 0, {"OPEN THE STORE"}}, Case{12, 3, {"OPEN THE STORE", "PLAY TURN LIMIT"}},
          Case{24, 10, {"OPEN THE STORE", "PLAY TURN LIMIT", "PLAY BUTTONS", "SEE THE CHALLENGE"}}}) {
        SCOPED_TRACE("classic " + std::to_string(c.classic));
        // The new game and the in-memory prefs come before the case's own progress, so that it
        // does not build on the levels of the case before.
        NewGame();
        prefs().OpenInMemory();
        Finished(GameMode::Classic, c.classic);
        prefs().SetInt("bonusprogress", c.bonusProgress);
        Start();
        // Compares whole sets: an advert for something still closed fails, and so does a missing
        // one. Eight adverts must therefore be enough to bring up all four texts of the last case.
        EXPECT_EQ(ActionsOver(8), c.actions);
    }
}

TEST_F(HouseAdvertTest, EachButtonLeadsWhereItSays) {
    Finished(GameMode::Classic, 24);
    Start();
    Follow("OPEN THE STORE");
    EXPECT_EQ(Network().CurrentlyShowing(), LocalAdNetwork::Showing::None) << "the advert closed";
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::StoreScreen);
    EXPECT_EQ(ActionsOver(6).count("OPEN THE STORE"), 0u) << "not over the store itself";
    // Leaves the store, so the next adverts appear over home.
    UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::Home);
    Follow("PLAY TURN LIMIT");
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::SwipeLimit);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
    Follow("PLAY BUTTONS");
    EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), GameMode::ButtonsAndBoosters);
}

TEST_F(HouseAdvertTest, TheChallengeAdvertShowsTheChallengeOverTheNextLevel) {
    Finished(GameMode::Classic, 24);
    prefs().SetInt("bonusprogress", 10);
    Start();
    // The level Start put behind home. Level 3 is loaded over it next, so finding this scene again
    // at the end proves that the advert's button reloaded it.
    const std::string next = engine.world().SceneName();
    LevelManager::LoadLevel(engine.world(), 3); // the board an advert may interrupt: not the one to play next
    engine.RunFrames(2);
    Follow("SEE THE CHALLENGE");
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
    EXPECT_TRUE(Home().challengeScreen->ActiveInHierarchy());
    EXPECT_EQ(engine.world().SceneName(), next);
}

TEST_F(HouseAdvertTest, ARewardedVideosButtonWaitsForTheReward) {
    Start();
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    engine.RunFrames(2);
    ASSERT_EQ(Network().CurrentlyShowing(), LocalAdNetwork::Showing::Rewarded);
    EXPECT_FALSE(Overlay().advertButton->IsInteractable()) << "following it would lose the reward";
    Network().WatchToEnd();
    // A second video, this time run frame by frame and not watched to the end in one call, so that
    // it is still up when its button is read.
    TimedAds::Instance(engine.world())->ShowRewarded("store_get250");
    engine.RunFrames(2);
    // The video's length in frames at 60 a second, with ten to spare.
    engine.RunFrames(static_cast<int>(Network().rewardedSeconds * 60) + 10);
    ASSERT_TRUE(Network().RewardEarned());
    EXPECT_TRUE(Overlay().advertButton->IsInteractable());
}

} // namespace
