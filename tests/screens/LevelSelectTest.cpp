// The level select over the Classic catalogue: one button per level made
// once, its icon and stars by rating, and what a tap does: open and
// three-star levels load at once, one- and two-star replays cost an advert;
// the list scrolls to every level and opens on the first one not finished.
#include "HomeFixture.h"

#include "board/Board.h"
#include "board/Brick.h"
#include "platform/render/Animator.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiTree.h"
#include "screens/LevelButton.h"
#include "screens/LevelSelectScreen.h"
#include "screens/UICanvas.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Each helper looks the screen, panel or button up afresh, so a test may clear the world and start
// it again without holding stale references. Start (or StartWithRatings) has to come before the
// others, and Open before a button is read.
class LevelSelectTest : public HomeFixture {
  protected:
    // Levels 1-3 finished with 3, 2 and 1 stars; level 4 open; the rest locked.
    void StartWithRatings() {
        // Entry 0 of the list is level 1, so [3,2,1,0] gives level 4 a zero and has no entry for
        // level 5. It is written before Start; a test that changes it later calls LoadProgress
        // itself.
        prefs().SetString("levelprogress", R"({"list":[3,2,1,0]})");
        Finished(GameMode::Classic, 3);
        Start();
    }
    // Needs a started game. The frame run afterwards lets the newly shown screen update before a
    // test reads it.
    void Open() {
        UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::LevelSelect);
        engine.RunFrames(1);
    }
    LevelSelectScreen& Screen() { return *LevelSelectScreen::Instance(engine.world()); }
    GameObject& Panel() { return *Screen().levelsContentPanel; }
    // Levels count from 1 and children from 0. This relies on the panel holding nothing but level
    // buttons, in level order.
    LevelButton& ButtonFor(int level) { return *Panel().Child(level - 1)->Get<LevelButton>(); }
    ScrollView& List() { return *Screen().levelsScrollView; }
    Canvas& CanvasOf(const GameObject& o) const { return *o.Get<RectTransform>()->GetCanvas(); }
    // Corners 0 and 2 are opposite each other, so their mean is the middle: (10, 20) and (50, 60)
    // give (30, 40).
    Vec2 Centre(const LevelButton& b) const {
        Vec2 c[4];
        b.gameObject().Get<RectTransform>()->CanvasCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
    // The level's button wholly inside the list's view.
    bool InView(int level) {
        // The button and the list's view are both taken in canvas units, so they compare directly.
        // Two opposite corners inside an upright rectangle mean the whole button is inside.
        Vec2 c[4];
        ButtonFor(level).gameObject().Get<RectTransform>()->CanvasCorners(c);
        const UiRect view = List().ViewportInCanvas();
        // The view grows by half a unit on each side: x from 0 to 100 becomes -0.5 to 100.5, which
        // is why the width gains 1.
        const UiRect within{view.x - 0.5f, view.y - 0.5f, view.width + 1, view.height + 1}; // float rounding
        return within.Contains(c[0]) && within.Contains(c[2]);
    }
    // A finger drag in canvas units, `by` upwards (plus `sideways`), over
    // `frames` frames, from `from` (the middle of the list by default).
    void DragList(float by, int frames, std::optional<Vec2> from = {}, Vec2 sideways = Vec2(0.0f)) {
        const Canvas& canvas = CanvasOf(List().gameObject());
        // By default the drag is centred on the list: with `by` at 300 the finger goes down 150
        // below the middle and ends 150 above it. A given `from` is used as it is.
        const Vec2 start = from ? *from : List().ViewportInCanvas().Center() - Vec2(0, by * 0.5f);
        engine.input().PressFinger(1, canvas.CanvasToScreen(start));
        engine.RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            // t ends at exactly 1, so the finger reaches the full distance whatever the frame
            // count. A drag of 300 over 6 frames moves 50 a frame.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            engine.input().MoveFinger(1, canvas.CanvasToScreen(start + (Vec2(0, by) + sideways) * t));
            engine.RunFrames(1);
        }
        // Held still before it lifts, so the list does not glide on.
        engine.RunFrames(20);
        engine.input().ReleaseFinger(1);
        engine.RunFrames(2);
    }
    // Clicks the button component directly rather than through a finger, so the level need not be
    // scrolled into view. The two frames let the click take effect.
    void Press(int level) {
        ASSERT_TRUE(ButtonFor(level).gameObject().ActiveInHierarchy());
        ButtonFor(level).gameObject().Get<Button>()->Click();
        engine.RunFrames(2);
    }
};

TEST_F(LevelSelectTest, EveryLevelHasOneButtonMadeOnce) {
    StartWithRatings();
    Open();
    EXPECT_EQ(static_cast<int>(Panel().Children().size()), LevelManager::ClassicLevelsCount(engine.world()));
    // Leaving and coming back is the point here: buttons made anew on each visit would leave more
    // children than levels.
    UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::LastState);
    Open();
    EXPECT_EQ(static_cast<int>(Panel().Children().size()), LevelManager::ClassicLevelsCount(engine.world()));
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
    // The star value is the rating divided by four: 3 gives 0.75, 2 gives 0.5, 1 gives 0.25. Each
    // row has exactly one icon: smile for three stars, retry for one or two, play for the open
    // level, lock for level 5, which is past the end of the saved list.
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

TEST_F(LevelSelectTest, ALockedLevelShowsItsNumberBesideTheLock) {
    StartWithRatings();
    Open();
    LevelButton& b = ButtonFor(9);
    ASSERT_TRUE(Shown(b.lockedIcon));
    Label& number = *b.title;
    EXPECT_TRUE(number.gameObject().ActiveInHierarchy());
    EXPECT_EQ(number.text, "9");
    // Drawn over the grey cover, and clear of the lock on it.
    const std::vector<UiTree::ShownGraphic> order = UiTree::GraphicsInDrawOrder(CanvasOf(b.gameObject()));
    // Gives a graphic's place in the draw order; a higher place is painted later and so lies on
    // top.
    auto at = [&](const Graphic* g) {
        return std::find_if(order.begin(), order.end(),
                            [&](const UiTree::ShownGraphic& s) { return s.graphic == g; }) -
               order.begin();
    };
    // The locked icon's own image is the grey cover, and its first child carries the lock.
    const Graphic* cover = b.lockedIcon->Get<Image>();
    const Graphic* lock = b.lockedIcon->Child(0)->Get<Image>();
    EXPECT_GT(at(&number), at(cover));
    // The overlap is measured on the text's preferred size, centred in the label, not on the
    // label's whole rectangle, which may reach further than the digits. Text 20 by 10 around (100,
    // 50) covers x 90 to 110 and y 45 to 55.
    const Vec2 text = number.PreferredSize(),
               middle = number.gameObject().Get<RectTransform>()->CanvasBounds().Center();
    const UiRect drawn{middle.x - text.x / 2, middle.y - text.y / 2, text.x, text.y};
    EXPECT_FALSE(drawn.Overlaps(lock->gameObject().Get<RectTransform>()->CanvasBounds()));
}

TEST_F(LevelSelectTest, IconsAreCurrentOnEveryVisit) {
    StartWithRatings();
    Open();
    UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::LastState);
    // Progress changes while the level select is closed: level 4 goes from open to three stars and
    // level 5 becomes the open one. The buttons already exist by then, so the second visit has to
    // refresh them.
    prefs().SetString("levelprogress", R"({"list":[3,2,1,3,0]})");
    LevelManager::Instance(engine.world())->LoadProgress();
    Open();
    EXPECT_TRUE(Shown(ButtonFor(4).smile));
    EXPECT_TRUE(Shown(ButtonFor(5).playIcon));
}

TEST_F(LevelSelectTest, OpenAndThreeStarLevelsLoadAtOnce) {
    // Level 1 has three stars and level 4 is open but unrated, the two kinds that need no advert.
    for (const int level : {1, 4}) {
        SCOPED_TRACE(level);
        StartWithRatings();
        Open();
        Press(level);
        EXPECT_EQ(engine.world().SceneName(), "Level " + std::to_string(level));
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
        // Each pass starts the game anew, so the loaded level is cleared away, after the checks
        // that read it.
        engine.world().Clear();
    }
}

TEST_F(LevelSelectTest, ATwoStarReplayWithoutAnAdvertShowsTheNoticeAndLoadsNothing) {
    StartWithRatings();
    // With no rewarded advert to offer, the replay cannot be paid for, which is what brings up the
    // notice.
    LocalAdNetwork::Of(engine.world()).switches.rewardedAvailable = false;
    Open();
    const std::string scene = engine.world().SceneName();
    Press(2);
    LevelButton& b = ButtonFor(2);
    ASSERT_TRUE(Shown(b.adsNotReadyIndicator));
    const Graphic* notice = b.adsNotReadyIndicator->GetInChildren<Graphic>();
    ASSERT_NE(notice, nullptr);
    // Sixty frames make a second, so 0.2 s is 12 frames. Together with the two frames inside each
    // Press, the checks fall about 0.23, 1.23, 2.77 and 3.67 s after the first press.
    const auto seconds = [&](double s) { engine.RunFrames(static_cast<int>(s * 60)); };
    seconds(0.2);
    EXPECT_GT(notice->Alpha(), 0.1f);
    EXPECT_LT(notice->Alpha(), 0.9f) << "fading in over half a second";
    seconds(1.0);
    EXPECT_FLOAT_EQ(notice->Alpha(), 1);
    // Had this press restarted the notice, it would still be fully opaque 1.5 s later and still
    // shown at the end, and the checks below would fail.
    Press(2); // a second press while it shows starts nothing new
    seconds(1.5);
    EXPECT_LT(notice->Alpha(), 0.9f) << "fading out over the last 1.5 s";
    EXPECT_TRUE(Shown(b.adsNotReadyIndicator));
    seconds(0.9);
    EXPECT_FALSE(Shown(b.adsNotReadyIndicator)) << "gone 3.5 s after the press";
    EXPECT_EQ(engine.world().SceneName(), scene);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::LevelSelect);
}

TEST_F(LevelSelectTest, AOneStarReplayIsLoadedOnceItsAdvertHasBeenWatched) {
    StartWithRatings();
    Open();
    Press(3);
    // The press alone must only start the advert; the level is loaded after it has been watched to
    // the end.
    ASSERT_EQ(LocalAdNetwork::Of(engine.world()).CurrentlyShowing(), LocalAdNetwork::Showing::Rewarded);
    EXPECT_FALSE(Shown(ButtonFor(3).adsNotReadyIndicator));
    LocalAdNetwork::Of(engine.world()).WatchToEnd();
    engine.RunFrames(2);
    EXPECT_EQ(engine.world().SceneName(), "Level 3");
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
}

TEST_F(LevelSelectTest, OpensWithTheFirstUnfinishedLevelInTheListsView) {
    // The first start serves only to read the level count. More than 50 levels are required so
    // that the case of 45 finished has a level 46 to open on.
    Start();
    const int count = LevelManager::ClassicLevelsCount(engine.world());
    ASSERT_GT(count, 50);
    engine.world().Clear();
    // Covers nothing finished, the middle of the list, only the last level left, and everything
    // finished. In the last case there is no unfinished level, and min keeps the expected one at
    // the last level.
    for (const int finished : {0, 45, count - 1, count}) {
        SCOPED_TRACE(finished);
        Finished(GameMode::Classic, finished);
        Start();
        Open();
        const int first = std::min(finished + 1, count);
        EXPECT_TRUE(InView(first));
        if (finished == 45) {
            EXPECT_FALSE(InView(1)) << "opened scrolled down the list";
        }
        // Scrolled away, then opened again: back on the first open level.
        List().SetScrollOffset(finished > count / 2 ? 0 : List().MaxScrollOffset());
        EXPECT_FALSE(InView(first));
        UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::LastState);
        Open();
        EXPECT_TRUE(InView(first));
        engine.world().Clear();
    }
}

TEST_F(LevelSelectTest, EveryLevelIsReachableByDraggingTheList) {
    Start();
    Open();
    ASSERT_TRUE(InView(1));
    const int count = LevelManager::ClassicLevelsCount(engine.world());
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    // Marks the levels wholly in view at this moment; marks are kept, so `seen` gathers over all
    // stops.
    const auto look = [&] {
        for (int level = 1; level <= count; ++level)
            if (InView(level)) seen[static_cast<std::size_t>(level - 1)] = true;
    };
    look();
    // Slow drags upwards (no glide), each half the list's view, until it stops.
    const float step = List().ViewportInCanvas().height * 0.5f;
    // Starting from -1, which no real offset equals, makes the first drag happen. The loop ends
    // once a drag leaves the offset unchanged. Half a view per drag makes neighbouring stops
    // overlap, so a button cut off at one edge is whole at the next stop.
    for (float before = -1; List().ScrollOffset() != before;) {
        before = List().ScrollOffset();
        DragList(step, 30);
        look();
    }
    EXPECT_FLOAT_EQ(List().ScrollOffset(), List().MaxScrollOffset());
    EXPECT_GT(List().MaxScrollOffset(), 0);
    for (int level = 1; level <= count; ++level)
        EXPECT_TRUE(seen[static_cast<std::size_t>(level - 1)]) << level;
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::LevelSelect)
        << "a drag on the list is not a swipe";
}

TEST_F(LevelSelectTest, ADragStartedOnALevelButtonScrollsAndLoadsNothing) {
    StartWithRatings();
    Open();
    const std::string scene = engine.world().SceneName();
    const int moves = engine.world().System<Board>().MovesCount();
    // Down the list, a sideways and an upward drag: neither a swipe on the board nor a click.
    DragList(300, 6, Centre(ButtonFor(1)));
    EXPECT_GT(List().ScrollOffset(), 0);
    // Back to the top, so that the second drag also starts on a visible level 1 button.
    List().SetScrollOffset(0);
    DragList(0, 6, Centre(ButtonFor(1)), Vec2(300, 0));
    // A further second of frames, so that a level load or a swipe set off late would still be
    // caught.
    engine.RunFrames(60);
    EXPECT_EQ(engine.world().SceneName(), scene);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::LevelSelect);
    EXPECT_EQ(engine.world().System<Board>().MovesCount(), moves);
    EXPECT_EQ(engine.world().System<Board>().MovingBricksCount(), 0);
}

} // namespace
