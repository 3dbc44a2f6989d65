// The level select over the Classic catalogue: one button per level made
// once, its icon and stars by rating, and what a tap does: open and
// three-star levels load at once, one- and two-star replays cost an advert.
#include "HomeFixture.h"

#include "platform/render/Animator.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "screens/LevelButton.h"
#include "screens/LevelSelectScreen.h"
#include "screens/UICanvas.h"

namespace {

class LevelSelectTest : public HomeFixture {
  protected:
    // Levels 1-3 finished with 3, 2 and 1 stars; level 4 open; the rest locked.
    void StartWithRatings() {
        Prefs::SetString("levelprogress", R"({"list":[3,2,1,0]})");
        Finished(GameMode::Classic, 3);
        Start();
    }
    void Open() {
        UICanvas::Instance()->SetState(UICanvas::UIState::LevelSelect);
        engine.RunFrames(1);
    }
    LevelSelectScreen& Screen() const { return *LevelSelectScreen::Instance(); }
    GameObject& Panel() const { return *Screen().levelsContentPanel; }
    LevelButton& ButtonFor(int level) const { return *Panel().Child(level - 1)->Get<LevelButton>(); }
    void Press(int level) {
        ASSERT_TRUE(ButtonFor(level).gameObject().ActiveInHierarchy());
        ButtonFor(level).gameObject().Get<Button>()->Click();
        engine.RunFrames(2);
    }
};

TEST_F(LevelSelectTest, EveryLevelHasOneButtonMadeOnce) {
    StartWithRatings();
    Open();
    EXPECT_EQ(static_cast<int>(Panel().Children().size()), LevelManager::ClassicLevelsCount());
    UICanvas::Instance()->SetState(UICanvas::UIState::LastState);
    Open();
    EXPECT_EQ(static_cast<int>(Panel().Children().size()), LevelManager::ClassicLevelsCount());
    EXPECT_EQ(ButtonFor(7).title->text, "7");
}

TEST_F(LevelSelectTest, IconsAndStarsFollowTheRating) {
    StartWithRatings();
    Open();
    struct Case {
        int level;
        bool locked, play, retry, smile;
        float stars;
        bool interactable;
    };
    const Case cases[] = {
        {1, false, false, false, true, 0.75f, true}, {2, false, false, true, false, 0.5f, true},
        {3, false, false, true, false, 0.25f, true}, {4, false, true, false, false, 0.0f, true},
        {5, true, false, false, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelButton& b = ButtonFor(c.level);
        EXPECT_EQ(Shown(b.lockedIcon), c.locked);
        EXPECT_EQ(Shown(b.playIcon), c.play);
        EXPECT_EQ(Shown(b.retryIcon), c.retry);
        EXPECT_EQ(Shown(b.smile), c.smile);
        EXPECT_FLOAT_EQ(b.animator->GetFloat("stars_normalized"), c.stars);
        EXPECT_EQ(b.gameObject().Get<Button>()->IsInteractable(), c.interactable);
    }
}

TEST_F(LevelSelectTest, IconsAreCurrentOnEveryVisit) {
    StartWithRatings();
    Open();
    UICanvas::Instance()->SetState(UICanvas::UIState::LastState);
    Prefs::SetString("levelprogress", R"({"list":[3,2,1,3,0]})");
    LevelManager::Instance()->LoadProgress();
    Open();
    EXPECT_TRUE(Shown(ButtonFor(4).smile));
    EXPECT_TRUE(Shown(ButtonFor(5).playIcon));
}

TEST_F(LevelSelectTest, OpenAndThreeStarLevelsLoadAtOnce) {
    for (const int level : {1, 4}) {
        SCOPED_TRACE(level);
        StartWithRatings();
        Open();
        Press(level);
        EXPECT_EQ(engine.world().SceneName(), "Level " + std::to_string(level));
        EXPECT_EQ(UICanvas::CurrentState(), UICanvas::UIState::Home);
        engine.world().Clear();
    }
}

TEST_F(LevelSelectTest, ATwoStarReplayWithoutAnAdvertShowsTheNoticeAndLoadsNothing) {
    StartWithRatings();
    LocalAdNetwork::Local().switches.rewardedAvailable = false;
    Open();
    const std::string scene = engine.world().SceneName();
    Press(2);
    LevelButton& b = ButtonFor(2);
    ASSERT_TRUE(Shown(b.adsNotReadyIndicator));
    const Graphic* notice = b.adsNotReadyIndicator->GetInChildren<Graphic>();
    ASSERT_NE(notice, nullptr);
    const auto seconds = [&](double s) { engine.RunFrames(static_cast<int>(s * 60)); };
    seconds(0.2);
    EXPECT_GT(notice->Alpha(), 0.1f);
    EXPECT_LT(notice->Alpha(), 0.9f) << "fading in over half a second";
    seconds(1.0);
    EXPECT_FLOAT_EQ(notice->Alpha(), 1);
    Press(2); // a second press while it shows starts nothing new
    seconds(1.5);
    EXPECT_LT(notice->Alpha(), 0.9f) << "fading out over the last 1.5 s";
    EXPECT_TRUE(Shown(b.adsNotReadyIndicator));
    seconds(0.9);
    EXPECT_FALSE(Shown(b.adsNotReadyIndicator)) << "gone 3.5 s after the press";
    EXPECT_EQ(engine.world().SceneName(), scene);
    EXPECT_EQ(UICanvas::CurrentState(), UICanvas::UIState::LevelSelect);
}

TEST_F(LevelSelectTest, AOneStarReplayIsLoadedOnceItsAdvertHasBeenWatched) {
    StartWithRatings();
    Open();
    Press(3);
    ASSERT_EQ(LocalAdNetwork::Local().CurrentlyShowing(), LocalAdNetwork::Showing::Rewarded);
    EXPECT_FALSE(Shown(ButtonFor(3).adsNotReadyIndicator));
    LocalAdNetwork::Local().WatchToEnd();
    engine.RunFrames(2);
    EXPECT_EQ(engine.world().SceneName(), "Level 3");
    EXPECT_EQ(UICanvas::CurrentState(), UICanvas::UIState::Home);
}

TEST_F(LevelSelectTest, OpensOnThePageOfTheFirstUnfinishedLevel) {
    Finished(GameMode::Classic, 45);
    Start();
    Open();
    const int perPage = Screen().levelsPerPage;
    EXPECT_EQ(Screen().Page(), 45 / perPage);
    EXPECT_TRUE(ButtonFor(46).gameObject().ActiveInHierarchy());
    EXPECT_FALSE(ButtonFor(1).gameObject().ActiveInHierarchy());
    Screen().ShowPage(0);
    EXPECT_TRUE(ButtonFor(1).gameObject().ActiveInHierarchy());
    EXPECT_FALSE(Screen().previousPageButton->Get<Button>()->IsInteractable());
    Screen().ShowPage(99);
    EXPECT_EQ(Screen().Page(), Screen().PageCount() - 1);
    EXPECT_TRUE(ButtonFor(LevelManager::ClassicLevelsCount()).gameObject().ActiveInHierarchy());
}

} // namespace
