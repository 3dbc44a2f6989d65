// The store, the nine chests and the free-skin gauge on the shipped first
// scene, headless: the lower panel by page type, page wrapping, the
// roulette's hops, chest rewards, and the gauge's fill, wrap and win.
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/Brick.h"
#include "board/LevelSceneBuilder.h"
#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/PurchaseStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "screens/UICanvas.h"
#include "services/PurchaseDialog.h"
#include "services/TimedAds.h"
#include "skins/FreeSkinGauge.h"
#include "skins/NineChestScreenButton.h"
#include "skins/NineChestsScreen.h"
#include "skins/SkinManager.h"
#include "skins/SkinOfferScreen.h"
#include "skins/SkinStoreButton.h"
#include "skins/StoreScreen.h"

#include "../support/Contrast.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using Type = BrickSkinProperties::SkinType;

// Plays the shipped first scene without a window. SetUp loads it; a test opens a screen through
// UICanvas, presses buttons or calls their handlers, lets the engine run some frames and then
// reads labels, active flags and the managers' state. Time is counted in frames of a sixtieth of a
// second, so 60 frames are one second. The layout tests further down compare rectangles in canvas
// units instead. The screen helpers follow an instance pointer, so the screen has to be opened
// before they are used.
class SkinScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameBehaviours();
        // Puts the advert switches back to their defaults before the scene loads; some tests turn
        // them later to make adverts fail or be missing.
        LocalAdNetwork::Of(engine.world()).switches = {};
        LevelSceneBuilder::AddLevelScenes(engine.content());
        const ContentErrors errors = engine.world().LoadSceneNow("Main");
        ASSERT_TRUE(errors.empty()) << ToString(errors);
        engine.RunFrames(3);
    }
    void TearDown() override { engine.world().Clear(); }
    StoreScreen& Store() { return *StoreScreen::Instance(engine.world()); }
    SkinManager& Manager() { return *SkinManager::Of(engine.world()).instance; }
    void OpenStore() {
        UICanvas::Instance(engine.world())->ShowStore();
        // One second for the store to open. Call this before Store(), which follows the instance
        // without a check; the ASSERT below leaves only this helper.
        engine.RunFrames(60);
        ASSERT_NE(StoreScreen::Instance(engine.world()), nullptr);
    }
    // Screens make themselves known once first shown, as in the game.
    NineChestsScreen& OpenChests() {
        UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::NineChestsScreen);
        return *NineChestsScreen::Instance(engine.world());
    }
    FreeSkinGauge& OpenFinish() {
        UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::LevelFinished);
        return *FreeSkinGauge::Of(engine.world()).instance;
    }
    // ActiveSelf asks for the object's own flag, so these helpers tell what the store switched on
    // or off, whether or not a parent is hidden.
    bool NoteShown() { return Store().noteText->gameObject().ActiveSelf(); }
    std::string Note() { return Store().noteText->text; }
    bool RandomShown() { return Store().unlockRandomButton->gameObject().ActiveSelf(); }
    bool AdsShown() { return Store().getCrystalsAdsButton->gameObject().ActiveSelf(); }
    static UiRect CanvasRect(const GameObject& o) { return o.Get<RectTransform>()->CanvasBounds(); }
    // The nine tiles of a page start at entry 4 of the store's buttons, so Slot(0) is entry 4 and
    // Slot(8) is entry 12. Entry 0 is the tile of the default skin.
    SkinStoreButton& Slot(int k) {
        return *Store().buttons[4 + static_cast<std::size_t>(k)]->Get<SkinStoreButton>();
    }

    // The fixed seed makes the random draws repeat from run to run, and the fixed frame time makes
    // the frame counts below stand for exact times.
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 21, .headlessFrameTime = 1.0f / 60.0f}};
};

TEST_F(SkinScreensTest, TheLowerPanelFollowsThePageType) {
    OpenStore();
    EXPECT_EQ(Store().currentTab, StoreScreen::StoreTab::BricksTab);
    EXPECT_EQ(Store().blobs.size(), 6u);
    struct Case {
        int page;
        bool random;
        const char* note;
    };
    // Pages 0 to 2 sell a random unlock and show no note. On the other three the note takes the
    // place of the button and says how their skins are come by.
    for (const Case& c :
         {Case{0, true, ""}, Case{1, true, ""}, Case{2, true, ""},
          Case{3, false, "Special skins come with special offers"},
          Case{4, false, "WATCH ADS TO GET THE SKIN"}, Case{5, false, "PREMIUM PACK EXCLUSIVE"}}) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        Store().SetPage(c.page, false);
        EXPECT_EQ(RandomShown(), c.random);
        EXPECT_EQ(NoteShown(), !c.random);
        if (!c.random) {
            EXPECT_EQ(Note(), c.note);
        }
        EXPECT_EQ(AdsShown(), c.random) << "the crystals advert only beside the random unlock";
    }
    // Prices by crystals held.
    Store().SetPage(0, false);
    EXPECT_FALSE(Store().unlockRandomButton->IsInteractable());
    EXPECT_EQ(Store().unlockRandomText->text, "500");
    MoneyManager::SetCrystals(engine.world(), 500);
    // The balance changed behind the panel's back, so it is told to read it again before the
    // button is checked.
    Store().UpdateLowerPanel();
    EXPECT_TRUE(Store().unlockRandomButton->IsInteractable());
    // A saw page with one skin left is never sold at random.
    Store().SetTab(1);
    EXPECT_TRUE(RandomShown());
    // Saws 1 to 7, with saw 0, leave only saw 8 of the first page: a random draw would have a
    // single outcome.
    for (int i = 1; i < 8; ++i)
        SkinManager::UnlockSawByIndex(engine.world(), i);
    Store().UpdateLowerPanel();
    EXPECT_FALSE(RandomShown());
}

TEST_F(SkinScreensTest, TilesFollowTheirSkinsTypeCostAndSelection) {
    OpenStore();
    SkinStoreButton& tile = Slot(0);
    // The same tile is given one skin after another, whatever page the store shows; the result is
    // whether it can be clicked.
    auto show = [&](int index) {
        tile.InitializeWithBrick(index, true, false);
        return tile.button->IsInteractable();
    };
    // A locked ordinary skin without a price cannot be clicked and shows no price.
    EXPECT_FALSE(show(0));
    EXPECT_EQ(tile.sr->color, tile.inactiveColor);
    EXPECT_FALSE(tile.costText->gameObject().ActiveSelf());
    // With a price it can, and a click without enough crystals changes nothing.
    MoneyManager::SetCrystals(engine.world(), 1999);
    EXPECT_TRUE(show(9));
    EXPECT_TRUE(tile.costText->gameObject().ActiveSelf());
    EXPECT_EQ(tile.costText->text, "2000");
    tile.OnClick();
    EXPECT_FALSE(SkinManager::IsBrickSkinUnlocked(engine.world(), 9));
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 1999);
    MoneyManager::SetCrystals(engine.world(), 2000);
    // Set up again after the balance changed, so that the purchase starts from a tile that knows
    // it.
    show(9);
    tile.OnClick();
    EXPECT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), 9));
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 9);
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 0);
    EXPECT_TRUE(tile.selectedIndicator->ActiveSelf());
    // The selected skin clicked again goes back to the default, whose tile is then marked.
    tile.OnClick();
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), -1);
    EXPECT_FALSE(tile.selectedIndicator->ActiveSelf());
    EXPECT_TRUE(tile.outlineImage->ActiveSelf());
    // -1 is the default skin, so the same tile now stands for it and must carry the mark.
    show(-1);
    EXPECT_TRUE(tile.selectedIndicator->ActiveSelf());
    // An advert skin shows the skips the player holds.
    TimedAds::SetSkipsCount(engine.world(), 2);
    // Skin 36 is the first of page 4 (4 * 9), the page whose skins are paid for with adverts.
    EXPECT_TRUE(show(36));
    EXPECT_TRUE(tile.skipsCountText->gameObject().ActiveSelf());
    EXPECT_EQ(tile.skipsCountText->text, "x2");
    TimedAds::SetSkipsCount(engine.world(), 0);
    tile.UpdateSkipsText();
    EXPECT_FALSE(tile.skipsCountText->gameObject().ActiveSelf());
    // An empty slot hides its tile.
    show(45);
    EXPECT_FALSE(tile.root->ActiveSelf());
    EXPECT_FALSE(tile.isInitialized);
    // No expectation follows: a click on a tile without a skin only has to return without harm.
    tile.OnClick();
}

TEST_F(SkinScreensTest, TheOfferCanBeRefusedOnlyAfterThreeSecondsAndIsOnlyMadeWithAnAdvert) {
    UICanvas& canvas = *UICanvas::Instance(engine.world());
    ASSERT_TRUE(TimedAds::IsRewardedVideoAvailable(engine.world()));
    // There must be a skin left to offer, or the screen would stay away for another reason than
    // the one tested.
    ASSERT_GE(SkinManager::GenerateSpecialOfferID(engine.world()), 0);
    canvas.SetState(UICanvas::UIState::SkinOfferScreen);
    ASSERT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::SkinOfferScreen);
    SkinOfferScreen& offer = *SkinOfferScreen::Of(engine.world()).instance;
    EXPECT_EQ(
        offer.offeredSkinImage->sprite,
        SkinManager::GetBrickSkinByIndex(engine.world(), SkinManager::NextSpecialOfferSkin(engine.world()))
            .uiSprite);
    EXPECT_EQ(UICanvas::Of(engine.world()).skinOfferCooldown, 5);
    // 174 frames are 2.9 s and the 12 after them make 3.1 s, so the two checks lie just before and
    // just after the three seconds.
    engine.RunFrames(174);
    EXPECT_FALSE(offer.CloseShown());
    engine.RunFrames(12);
    EXPECT_TRUE(offer.CloseShown());
    EXPECT_EQ(offer.closeOfferButton->text, "NO, THANKS");
    // Reports the unlock without playing an advert. The way out stays but changes its words, as
    // there is no longer anything to refuse.
    SkinOfferScreen::OnSpecialOfferSkinUnlocked(engine.world());
    EXPECT_EQ(offer.closeOfferButton->text, "CONTINUE");
    offer.CloseSkinOffer();
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);

    // Without a rewarded advert the request for the offer screen has to end at home.
    LocalAdNetwork::Of(engine.world()).switches.rewardedAvailable = false;
    canvas.SetState(UICanvas::UIState::SkinOfferScreen);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home) << "no advert, no offer";
}

TEST_F(SkinScreensTest, PagesWrapBothWaysAndShowOnlyTheSkinsThereAre) {
    OpenStore();
    Store().SetPage(5, false);
    // A negative x is a swipe to the left, which goes to the next page; a swipe straight up,
    // further down, turns no page.
    Store().OnSwipe(Vec2(-1, 0));
    EXPECT_EQ(Store().currentPage, 0) << "left past the last page";
    Store().OnSwipe(Vec2(1, 0));
    EXPECT_EQ(Store().currentPage, 5) << "right past the first";
    Store().OnSwipe(Vec2(0, 1));
    EXPECT_EQ(Store().currentPage, 5);
    engine.RunFrames(60);
    int shown = 0;
    // A tile counts only if it is both active and holds a skin, since empty slots hide their tile.
    // The one left is slot 4, the middle of the page: entry 5 * 9 + 4 = 49.
    for (int k = 0; k < 9; ++k)
        if (Slot(k).gameObject().ActiveSelf() && Slot(k).isInitialized) ++shown;
    EXPECT_EQ(shown, 1) << "the premium page holds one skin among empty slots";
    EXPECT_EQ(Slot(4).AttachedSkinID(), SkinManager::PremiumSkinIndex(engine.world()));
}

TEST_F(SkinScreensTest, TheRouletteHopsEightTimesThenTicksThreeTimesOnTheNewSkin) {
    OpenStore();
    MoneyManager::SetCrystals(engine.world(), 500);
    Store().UpdateLowerPanel();
    GameObject& indicator = *Store().rouletteIndicator;
    Store().UnlockRandomOnPage(true);
    // The price is taken at the start, before the first hop, and not when the roulette stops.
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 0);
    ASSERT_TRUE(Store().rouletteRoutineRunning);
    EXPECT_FALSE(RandomShown());
    // The winner is settled before the animation begins, which only plays towards it; the newest
    // entry of the new list is that skin.
    const int won = Manager().newBrickSkins.ids.back();
    std::vector<int> shownFrames; // frames at which the indicator appears
    // The indicator may be up already when the call returns. That showing is counted as frame 0,
    // because the loop below sees only changes.
    bool was = indicator.ActiveSelf();
    if (was) shownFrames.push_back(0);
    int frame = 0;
    // On screen, over one of the locked tiles: a frame around it.
    int overLockedTile = 0;
    // Counts a showing if the indicator is centred on a tile to within one unit, is wider than it
    // and the tile still looks locked. That holds for the winner too: the manager owns it already,
    // but the tiles are refreshed only when the roulette ends.
    auto countTileFramed = [&] {
        const UiRect frameRect = CanvasRect(indicator);
        for (int k = 0; k < 9; ++k) {
            const UiRect tile = CanvasRect(Slot(k).gameObject());
            if (glm::distance(tile.Center(), frameRect.Center()) < 1 && frameRect.width > tile.width &&
                !Slot(k).IsSkinUnlocked())
                ++overLockedTile;
        }
    };
    if (was) countTileFramed();
    // The limit of 400 frames, nearly seven seconds, ends the test if the routine never does.
    for (; frame < 400 && Store().rouletteRoutineRunning; ++frame) {
        engine.RunFrames(1);
        const bool now = indicator.ActiveSelf();
        // Only the change from hidden to shown counts, so a hop that stays up for many frames is
        // one entry. The frame has already run while the counter has yet to move, hence frame + 1.
        if (now && !was) {
            shownFrames.push_back(frame + 1);
            countTileFramed();
        }
        was = now;
    }
    // Eight hops and the target make nine showings, each over a locked tile; one over an owned
    // tile or between two tiles would leave the count short.
    EXPECT_EQ(overLockedTile, 9) << "every hop and the target frame a locked tile";
    ASSERT_FALSE(Store().rouletteRoutineRunning);
    EXPECT_EQ(shownFrames.size(), 9u) << "eight hops, then the target (it stays up for its three ticks)";
    // Each hop lasts 1.5 t with t shrinking by 1.5: 0.75 s, 0.5 s, 0.33 s...
    ASSERT_GE(shownFrames.size(), 3u);
    // The first t is 0.5 s, so the first hop takes 1.5 * 0.5 = 0.75 s, or 45 frames; the next
    // takes two thirds of that, 30 frames.
    EXPECT_NEAR(shownFrames[1] - shownFrames[0], 45, 2);
    EXPECT_NEAR(shownFrames[2] - shownFrames[1], 30, 2);
    // Eight hops, each two thirds of the one before, add up to 0.75 * (1 - (2/3)^8) / (1/3) = 2.16
    // s. The three ticks on the target take the other 0.3 s, which makes about 148 frames in all.
    EXPECT_NEAR(frame / 60.0, 2.16 + 0.3, 0.1);
    EXPECT_FALSE(indicator.ActiveSelf());
    bool shownUnlocked = false;
    for (int k = 0; k < 9; ++k)
        if (Slot(k).AttachedSkinID() == won) shownUnlocked = Slot(k).IsSkinUnlocked();
    EXPECT_TRUE(shownUnlocked) << "the tiles are refreshed at the end";
}

TEST_F(SkinScreensTest, ChestsGiveAtMostOneSpecialSkinAVisitAndCrystalsOfTheTable) {
    NineChestsScreen& screen = OpenChests();
    std::vector<NineChestScreenButton*> cards =
        screen.gameObject().GetAllInChildren<NineChestScreenButton>(true);
    ASSERT_EQ(cards.size(), 9u);
    std::map<int, int> amounts;
    int specials = 0, visits = 0;
    for (; visits < 300; ++visits) {
        SkinManager* m = SkinManager::Of(engine.world()).instance.get();
        // Every visit starts with all special skins locked again and a coupon for each of the nine
        // cards, so that the visits can be compared and none runs short.
        m->unlockedBrickSkins = SkinManager::SkinsInfo{{-1}};
        CouponsManager::SetCoupons(engine.world(), 9);
        screen.ShowScreen();
        ASSERT_GE(screen.specialToUnlock, 0);
        int before = MoneyManager::Crystals(engine.world());
        int specialsThisVisit = 0;
        for (NineChestScreenButton* card : cards) {
            const std::size_t unlockedBefore = m->unlockedBrickSkins.ids.size();
            // Read before the click, to know which special was at stake. Once it is won the field
            // has to turn negative, or the following cards would find it unlocked and count it
            // again.
            const int special = screen.specialToUnlock;
            card->OnClick();
            const int gained = MoneyManager::Crystals(engine.world()) - before;
            before = MoneyManager::Crystals(engine.world());
            if (gained > 0) ++amounts[gained];
            if (special >= 0 && SkinManager::IsBrickSkinUnlocked(engine.world(), special))
                ++specialsThisVisit;
            // A card never comes up empty: it gives crystals or exactly one more skin.
            EXPECT_TRUE(gained > 0 || m->unlockedBrickSkins.ids.size() == unlockedBefore + 1);
        }
        EXPECT_LE(specialsThisVisit, 1);
        specials += specialsThisVisit;
        EXPECT_EQ(CouponsManager::Coupons(engine.world()), 0);
    }
    for (const auto& [amount, n] : amounts)
        EXPECT_TRUE(std::set<int>({30, 80, 90, 100, 110, 120}).count(amount)) << amount;
    // Over 2700 cards each of the six amounts has to turn up, so none of the table's entries is
    // out of reach.
    EXPECT_EQ(amounts.size(), 6u);
    // The special chance grows 1 % a card: 45 % over nine cards, less once won.
    EXPECT_NEAR(specials / static_cast<double>(visits), 0.36, 0.08);
}

TEST_F(SkinScreensTest, SpentCouponsBringProceedAndOneAdvertForThreeMore) {
    NineChestsScreen& screen = OpenChests();
    std::vector<NineChestScreenButton*> cards =
        screen.gameObject().GetAllInChildren<NineChestScreenButton>(true);
    CouponsManager::SetCoupons(engine.world(), 3);
    screen.ShowScreen();
    // Four clicks on three coupons: the last must leave its card closed, so that it can still be
    // opened once there are coupons again.
    for (int i = 0; i < 4; ++i)
        cards[static_cast<std::size_t>(i)]->OnClick();
    EXPECT_FALSE(cards[3]->isClicked) << "a fourth card needs a fourth coupon";
    EXPECT_TRUE(screen.proceedButton->ActiveSelf());
    EXPECT_EQ(screen.adsButton->ActiveSelf(), TimedAds::IsRewardedVideoAvailable(engine.world()));
    // The end of an advert is reported by hand here and below, so that the screen's answer is
    // tested without playing one.
    screen.OnAdsEnd(false);
    EXPECT_TRUE(screen.proceedButton->ActiveSelf()) << "an advert without reward gives the way out back";
    screen.WatchAdsForCoupons();
    // While the advert is on, the way out is hidden; every way in which it can end has to bring it
    // back or bring coupons.
    EXPECT_FALSE(screen.proceedButton->ActiveSelf());
    screen.OnAdsEnd(true);
    EXPECT_EQ(CouponsManager::Coupons(engine.world()), 3);
    EXPECT_FALSE(screen.adsButton->ActiveSelf());
    // Starts with card 3, the one refused before, which the new coupons now open along with two
    // more.
    for (int i = 3; i < 6; ++i)
        cards[static_cast<std::size_t>(i)]->OnClick();
    EXPECT_TRUE(screen.proceedButton->ActiveSelf());
    EXPECT_FALSE(screen.adsButton->ActiveSelf()) << "one advert a visit";
    LocalAdNetwork::Of(engine.world()).switches.rewardedAvailable = false;
    screen.ShowScreen();
    // Showing the screen comes first and the coupons are taken away after it, so the request for
    // an advert meets a fresh visit with nothing to spend.
    CouponsManager::SetCoupons(engine.world(), 0);
    screen.WatchAdsForCoupons();
    EXPECT_TRUE(screen.proceedButton->ActiveSelf()) << "no advert to show: proceed at once";
}

TEST_F(SkinScreensTest, TheKeysLeftAreCounted) {
    NineChestsScreen& screen = OpenChests();
    std::vector<NineChestScreenButton*> cards =
        screen.gameObject().GetAllInChildren<NineChestScreenButton>(true);
    CouponsManager::SetCoupons(engine.world(), 3);
    screen.ShowScreen();
    EXPECT_EQ(screen.keysLeftText->text, "KEYS LEFT: 3");
    // The text has to change within the click itself, as no frame runs before it is read again.
    cards[0]->OnClick();
    EXPECT_EQ(screen.keysLeftText->text, "KEYS LEFT: 2");
}

TEST_F(SkinScreensTest, AClosedOrFailedAdvertForCouponsGivesTheWayOutBack) {
    NineChestsScreen& screen = OpenChests();
    // First an advert that starts and is closed after half a second, then one that fails to show.
    // Both must end in the same state.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failed" : "closed early");
        CouponsManager::SetCoupons(engine.world(), 0);
        screen.ShowScreen();
        LocalAdNetwork::Of(engine.world()).switches.failShows = fail;
        screen.WatchAdsForCoupons();
        if (!fail) {
            engine.RunFrames(30);
            LocalAdNetwork::Of(engine.world()).Close();
        }
        // A few frames for the outcome to reach the screen.
        engine.RunFrames(5);
        EXPECT_TRUE(screen.proceedButton->ActiveSelf());
        EXPECT_EQ(CouponsManager::Coupons(engine.world()), 0);
        // An advert without a reward does not use up the one allowed in a visit, so the player may
        // try again.
        EXPECT_TRUE(screen.canWatchAds);
    }
}

TEST_F(SkinScreensTest, TheDemoBoardNeitherEndsNorFailsTheLevelBehindTheStore) {
    for (const auto mode : {LevelManager::GameMode::Classic, LevelManager::GameMode::SwipeLimit,
                            LevelManager::GameMode::TimeLimit}) {
        SCOPED_TRACE(LevelManager::ModeName(mode));
        UICanvas::Instance(engine.world())->SetGameMode(static_cast<int>(mode));
        engine.RunFrames(5);
        // The counts are compared with these later, since the scene may have counted some before
        // the store was opened.
        const int failed = UICanvas::LevelFailedCount(engine.world()),
                  finished = UICanvas::LevelFinishedCount(engine.world());
        OpenStore();
        // Lists where the bricks stand, leaving out references whose brick is gone. Two lists
        // differ as soon as one brick has moved, gone or been added.
        auto cells = [this] {
            std::vector<std::pair<int, int>> out;
            for (const Ref<Brick>& b : engine.world().System<Board>().allBricks)
                if (b) out.emplace_back(b->position.x, b->position.y);
            return out;
        };
        const auto before = cells();
        engine.RunFrames(120);
        EXPECT_NE(cells(), before) << "the demo board moves by itself";
        // Forty seconds is long enough for a swipe or time limit to run out or the level to be
        // solved, were the demo board counted as play.
        engine.RunFrames(60 * 40); // some 26 demo moves
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::StoreScreen);
        EXPECT_EQ(UICanvas::LevelFailedCount(engine.world()), failed);
        EXPECT_EQ(UICanvas::LevelFinishedCount(engine.world()), finished);
        Store().HideStore();
        engine.RunFrames(30);
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::Home);
        // The demo must not leave a mode of its own behind: the one chosen before the store was
        // opened is still set.
        EXPECT_EQ(LevelManager::CurrentGameMode(engine.world()), mode);
    }
}

TEST_F(SkinScreensTest, TheGaugeFillsTowardsTheNewValueAndPresentsAWin) {
    FreeSkinGauge& gauge = OpenFinish();
    Label& percent = *gauge.freeskinProgressPercentsText;
    Slider& slider = *gauge.freeskinProgressSlider;
    SkinManager::Of(engine.world()).freeSkinProgress = 0.6f;
    FreeSkinGauge::Run(engine.world());
    // The gauge waits 150 frames, 2.5 s, before it moves. Ten frames later the label still reads
    // the value from before this finish.
    engine.RunFrames(150 + 10);
    EXPECT_EQ(percent.text, "60%");
    engine.RunFrames(30 + 30);
    // Some 220 frames in, the slider is on its way between the old 0.6 and the new 0.7; 60 frames
    // later it has arrived.
    EXPECT_GT(slider.Value(), 0.6f);
    EXPECT_LT(slider.Value(), 0.7f);
    engine.RunFrames(60);
    EXPECT_EQ(percent.text, "70%");
    EXPECT_FLOAT_EQ(slider.Value(), SkinManager::FreeSkinProgress(engine.world()));
    EXPECT_FALSE(gauge.finishNewSkinSubScreen->ActiveSelf());

    // A win, of brick skin 0 itself: told apart from "nothing won".
    SkinManager* m = SkinManager::Of(engine.world()).instance.get();
    // Skins 1 to 8 are owned, so brick 0 is the only one locked on the first page and the scan has
    // no other choice.
    for (int i = 1; i < 9; ++i)
        SkinManager::UnlockBrickByIndex(engine.world(), i);
    // Leaves saws 7 and 8, fewer than the four that a saw win needs, so the prize is sure to be a
    // brick.
    m->unlockedSawSkins = SkinManager::SkinsInfo{{0, 1, 2, 3, 4, 5, 6}};
    SkinManager::Of(engine.world()).freeSkinProgress = 0.95f;
    FreeSkinGauge::Run(engine.world());
    engine.RunFrames(150 + 2);
    // The step from 0.95 passes the full mark and wraps to a small rest. The display does not run
    // down to that rest but shows the last tenth, from 90 % to 100 %.
    EXPECT_EQ(percent.text, "90%") << "a wrapped gauge fills up to the full one";
    engine.RunFrames(30 + 60 + 2);
    EXPECT_EQ(percent.text, "100%");
    // The kind is kept beside the index because index 0 alone could mean either brick 0 or no win.
    EXPECT_EQ(gauge.LastWin().kind, FreeSkinGauge::Win::Kind::Brick);
    EXPECT_EQ(gauge.LastWin().index, 0);
    // A second and a half after the gauge is full, the new skin's panel takes the place of the
    // main one; equipping the skin swaps them back.
    engine.RunFrames(60 + 30);
    EXPECT_TRUE(gauge.finishNewSkinSubScreen->ActiveSelf());
    EXPECT_FALSE(gauge.finishMainSubScreen->ActiveSelf());
    EXPECT_TRUE(gauge.equipFreeSkinButton->ActiveSelf());
    EXPECT_EQ(gauge.freeskinButton->AttachedSkinID(), 0);
    EXPECT_TRUE(UICanvas::Instance(engine.world())->ExtraShitShown());
    gauge.equipFreeSkinButton->Get<Button>()->Click();
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), 0);
    EXPECT_TRUE(gauge.finishMainSubScreen->ActiveSelf());
}

TEST_F(SkinScreensTest, WithNoOrdinarySkinLeftTheGaugeIsNotShownAndStaysPut) {
    FreeSkinGauge& gauge = OpenFinish();
    engine.RunFrames(5);
    // Seen first while skins are left, so that its absence further down is due to the unlocks and
    // not to the way the screen was opened.
    EXPECT_TRUE(gauge.gauge->ActiveSelf());
    for (int i = 0; i < SkinManager::BrickSkinsCount(engine.world()); ++i)
        SkinManager::UnlockBrickByIndex(engine.world(), i);
    SkinManager::Of(engine.world()).freeSkinProgress = 0.5f;
    FreeSkinGauge::Run(engine.world());
    engine.RunFrames(300);
    EXPECT_FALSE(gauge.gauge->ActiveSelf());
    // With nothing to win, the finish must not advance the gauge either: it keeps its half.
    EXPECT_FLOAT_EQ(SkinManager::FreeSkinProgress(engine.world()), 0.5f);
}

TEST_F(SkinScreensTest, AFullGaugeWithNothingLeftToUnlockPresentsNothing) {
    OpenFinish();
    SkinManager* m = SkinManager::Of(engine.world()).instance.get();
    // Ordinary skins still locked past the pages the gauge scans, none on them.
    for (int i = 0; i < SkinManager::BrickSkinsCount(engine.world()); ++i)
        if (SkinManager::GetBrickSkinByIndex(engine.world(), i).skinType != Type::Normal || i < 9)
            SkinManager::UnlockBrickByIndex(engine.world(), i);
    // All nine saws of the first page are owned too, so the saw prize is closed as well.
    for (int i = 0; i < 9; ++i)
        SkinManager::UnlockSawByIndex(engine.world(), i);
    // Without an ordinary skin still locked the gauge would be switched off, and the case of a
    // full gauge with no prize would not be reached.
    ASSERT_GT(SkinManager::NormalLockedSkinsCount(engine.world()), 0);
    const std::size_t before = m->unlockedBrickSkins.ids.size();
    SkinManager::Of(engine.world()).freeSkinProgress = 0.95f;
    const FreeSkinGauge::Win win = FreeSkinGauge::Advance(engine.world());
    // Both outcomes are allowed, but the reported win has to agree with what was unlocked. A -1
    // for no skin found would otherwise read as saw 1, since saws are told by a negative index.
    if (m->unlockedBrickSkins.ids.size() == before) {
        EXPECT_EQ(win.kind, FreeSkinGauge::Win::Kind::Nothing) << "-1 is not saw skin 1";
    } else {
        EXPECT_EQ(win.kind, FreeSkinGauge::Win::Kind::Brick);
    }
}

} // namespace

namespace {

// Where a graphic is drawn, in canvas units: its quads' extent.
UiRect DrawnRect(const Graphic& g) {
    UiMesh mesh;
    g.Populate(mesh);
    // The corners start inside out, so the first vertex sets both. A graphic that draws nothing
    // keeps them and comes out with a negative size.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const UiMesh::Batch& batch : mesh.Batches())
        for (const UiVertex& v : batch.vertices)
            lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST_F(SkinScreensTest, TheTitleNamesTheTabOrTheBrickPagesRarity) {
    OpenStore();
    struct Case {
        int tab, page;
        const char* title;
    };
    for (const Case& c :
         {Case{0, 0, "COMMON"}, Case{0, 1, "RARE"}, Case{0, 3, "LEGENDARY"}, Case{1, 0, "SAWS"},
          Case{1, 1, "SAWS"}, Case{2, 0, "TRAILS"}, Case{2, 1, "TRAILS"}}) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.page));
        // The tab goes first, since the page number counts within the tab shown. Only brick pages
        // have titles of their own; saws and trails keep theirs on each page.
        Store().SetTab(c.tab);
        Store().SetPage(c.page, false);
        EXPECT_EQ(Store().titleText->text, c.title);
    }
}

TEST_F(SkinScreensTest, TheTabShownIsTheBrightestAndCannotBePressed) {
    OpenStore();
    // In the order of the numbers that SetTab takes, so that an index here is also the tab to
    // show.
    Button* tabs[] = {Store().bricksTabButton.get(), Store().sawsTabButton.get(),
                      Store().trailsTabButton.get()};
    engine.RunFrames(2);
    for (int shown = 0; shown < 3; ++shown) {
        SCOPED_TRACE("tab " + std::to_string(shown));
        Store().SetTab(shown);
        // The new state needs to reach the drawn colour before it is compared.
        engine.RunFrames(2);
        // The sum of the colour channels weighted by opacity, from 0 to 3, so a faded tab counts
        // as darker even in the same colour. The lead of 0.3 asked for below is a tenth of that
        // range.
        auto brightness = [](const Button& b) {
            const glm::vec4 c = b.gameObject().Get<Image>()->DrawColor();
            return (c.r + c.g + c.b) * c.a;
        };
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(tabs[other]->IsInteractable(), other != shown);
            if (other != shown) {
                EXPECT_GT(brightness(*tabs[shown]), brightness(*tabs[other]) + 0.3f);
            }
        }
    }
}

TEST_F(SkinScreensTest, TheDefaultBrickAndTrailShowTheirOwnTileWhenWorn) {
    OpenStore();
    // Entry 0, outside the nine slots of Slot(), is the tile that stands for the default.
    SkinStoreButton& tile = *Store().buttons[0]->Get<SkinStoreButton>();
    MoneyManager::SetCrystals(engine.world(), 5000);
    struct Case {
        int tab;
        bool shown;
    };
    // Saws have no such tile, since one of them is always worn and a second click does not take it
    // off.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        Store().SetTab(c.tab);
        engine.RunFrames(60);
        EXPECT_EQ(tile.gameObject().ActiveInHierarchy(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(tile.AttachedSkinID(), -1);
        EXPECT_TRUE(tile.selectedIndicator->ActiveInHierarchy()) << "worn from the start";
        // Another skin bought is worn; the default's tile then wears the default again.
        if (c.tab == 0) {
            SkinManager::UnlockBrickByIndex(engine.world(), 0);
            SkinStoreButton::UpdateButtonsAll(engine.world(), true);
        }
        Slot(c.tab == 0 ? 0 : 2).OnClick(); // bought (a trail) or selected (a brick)
        const int worn = c.tab == 0 ? SkinManager::ActiveBrickSkin(engine.world())
                                    : SkinManager::ActiveTrailSkin(engine.world());
        // Makes sure that something other than the default is worn, or the missing mark below
        // would prove nothing.
        ASSERT_GE(worn, 0);
        EXPECT_FALSE(tile.selectedIndicator->ActiveInHierarchy());
        tile.OnClick();
        EXPECT_EQ(c.tab == 0 ? SkinManager::ActiveBrickSkin(engine.world())
                             : SkinManager::ActiveTrailSkin(engine.world()),
                  -1);
        EXPECT_TRUE(tile.selectedIndicator->ActiveInHierarchy());
        EXPECT_FALSE(Slot(c.tab == 0 ? 0 : 2).selectedIndicator->ActiveInHierarchy());
    }
    // Worn elsewhere while the store was closed: the tile says so when it opens again.
    Store().HideStore();
    engine.RunFrames(30);
    SkinManager::SelectTrailSkin(engine.world(), 2, false); // the store opens again on the trails
    OpenStore();
    EXPECT_FALSE(tile.selectedIndicator->ActiveInHierarchy());
}

TEST_F(SkinScreensTest, AWonOfferIsWornAndNotOfferedForAnotherAdvert) {
    UICanvas& canvas = *UICanvas::Instance(engine.world());
    canvas.SetState(UICanvas::UIState::SkinOfferScreen);
    ASSERT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::SkinOfferScreen);
    SkinOfferScreen& offer = *SkinOfferScreen::Of(engine.world()).instance;
    const int offered = SkinManager::NextSpecialOfferSkin(engine.world());
    EXPECT_TRUE(offer.unlockButton->ActiveInHierarchy());
    // Two are held, enough for the unlock and for the repeated grant further down.
    TimedAds::SetSkipsCount(engine.world(), 2); // each advert granted at once
    offer.UnlockOfferedSkin();
    EXPECT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), offered));
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), offered);
    EXPECT_FALSE(offer.unlockButton->ActiveInHierarchy()) << "nothing left to watch for";
    EXPECT_TRUE(offer.CloseShown());
    // Should the advert's grant come again, the skin stays worn.
    TimedAds::Instance(engine.world())->ShowRewarded("rewarded_skinoffer");
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), offered);
    // The next offer asks again.
    offer.CloseSkinOffer();
    canvas.SetState(UICanvas::UIState::SkinOfferScreen);
    // The canvas may decline a second offer so soon and go home; the button is checked only if the
    // screen did open.
    if (UICanvas::CurrentState(engine.world()) == UICanvas::UIState::SkinOfferScreen) {
        EXPECT_TRUE(offer.unlockButton->ActiveInHierarchy());
    }
}

TEST_F(SkinScreensTest, PricesSitClearOfTheLockAndReadOnEveryTile) {
    OpenStore();
    // Without crystals nothing on the pages is bought, and the prices are judged as a player who
    // cannot pay sees them.
    MoneyManager::SetCrystals(engine.world(), 0);
    struct Case {
        int tab, page;
    };
    // Priced bricks, the dark trail tiles, the legendary page's purchase prices.
    for (const Case& c : {Case{0, 1}, Case{2, 0}, Case{0, 3}}) {
        SCOPED_TRACE(std::to_string(c.tab) + "/" + std::to_string(c.page));
        Store().SetTab(c.tab);
        Store().SetPage(c.page, true);
        engine.RunFrames(60);
        int priced = 0;
        for (int k = 0; k < 9; ++k) {
            SkinStoreButton& tile = Slot(k);
            // A tile has one label for a crystal price and one for a purchase price; one that is
            // not shown is passed over.
            for (Label* price : {tile.costText.get(), tile.iapCostText.get()}) {
                if (!price->gameObject().ActiveInHierarchy()) continue;
                ++priced;
                // The lock badge: the icon's upper right corner (content/art/skins, LOCK_BADGE).
                const UiRect icon = CanvasRect(tile.skinIconRenderer->gameObject());
                // The badge's place scaled from an icon of 192 to the size laid out. For an icon
                // 96 wide it begins 60 in from the left and from the bottom, as y grows upwards,
                // and is 30 wide and high.
                const UiRect lock{icon.x + icon.width * 120 / 192, icon.y + icon.height * 120 / 192,
                                  icon.width * 60 / 192, icon.height * 60 / 192};
                EXPECT_FALSE(DrawnRect(*price).Overlaps(lock)) << "slot " << k;
                // The backing of a price is an Image on the same object as its label. Contrast is
                // taken against it, so the colour of the tile behind does not matter.
                const Image* plate = price->gameObject().Get<Image>();
                ASSERT_NE(plate, nullptr) << "slot " << k;
                EXPECT_GE(Contrast(price->color, plate->color), 4.5) << "slot " << k;
                // Labels may shrink their text to fit, so both are checked: the size that was
                // reached and that the words still fit the width.
                EXPECT_GE(price->FittedFontSize(), 26.0f);
                EXPECT_LE(price->PreferredSize().x, CanvasRect(price->gameObject()).width) << price->text;
            }
        }
        // A page without a price shown would pass all the checks above unseen.
        EXPECT_GT(priced, 0);
    }
}

TEST_F(SkinScreensTest, TheChestsPrizeRibbonHoldsItsTitle) {
    NineChestsScreen& screen = OpenChests();
    const Image* ribbon = nullptr;
    const Label* title = nullptr;
    for (Image* image : screen.bestRewardPanel->GetAllInChildren<Image>(true))
        if (image->sprite == "ribbon") ribbon = image;
    ASSERT_NE(ribbon, nullptr);
    title = ribbon->gameObject().GetInChildren<Label>(true);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "LEGENDARY");
    // The quads are measured, not the layout rectangle, because the picture may fill only part of
    // that; its title has to fit in the middle 80 % of what is drawn.
    const UiRect drawn = DrawnRect(*ribbon);
    const Vec2 text = title->PreferredSize();
    EXPECT_GE(drawn.width * 0.8f, text.x) << "the title on the ribbon, not on the cream panel around it";
    EXPECT_GE(drawn.height, text.y * 0.8f);
}

TEST_F(SkinScreensTest, ARestoreSaysWhatItGaveAndKeepsTheWornSkin) {
    PurchaseStore& store = PurchaseStore::Of(engine.world());
    ASSERT_TRUE(store.IsInitialised());
    const PurchaseDialog& dialog = *engine.world().FindAll<PurchaseDialog>().at(0);
    // Goes through the purchase as a player who confirms it and returns the text the dialog then
    // shows.
    auto buy = [&](const char* id) {
        store.InitiatePurchase(id);
        store.Confirm();
        return dialog.ResultShown();
    };
    EXPECT_EQ(buy("premium"), "Purchase complete\n+3000§\nNew skin unlocked\nNo more ads");
    EXPECT_EQ(buy("kerf.skin.dragon"), "Purchase complete\nNew skin unlocked");
    // A bought skin is put on, so the one worn now tells the dragon's index without naming it
    // here.
    const int dragon = SkinManager::ActiveBrickSkin(engine.world());
    ASSERT_GE(dragon, 0);
    // Everything is still owned, so the restore must add no crystals, change no skin and say that
    // there was nothing to give.
    store.RestorePurchases();
    EXPECT_EQ(dialog.ResultShown(), "Nothing to restore: everything you bought is yours already.");
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 3000) << "the premium crystals once";
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), dragon) << "the worn legendary skin stays worn";
    // Skins lost (another device): the restore gives them back, and says so once for all.
    Manager().unlockedBrickSkins = SkinManager::SkinsInfo{{-1}};
    Manager().activeBrickSkin = -1;
    store.RestorePurchases();
    EXPECT_EQ(dialog.ResultShown(), "Purchases restored\nNew skin unlocked\nNew skin unlocked");
    EXPECT_TRUE(SkinManager::IsBrickSkinUnlocked(engine.world(), dragon));
    EXPECT_TRUE(
        SkinManager::IsBrickSkinUnlocked(engine.world(), SkinManager::PremiumSkinIndex(engine.world())));
    EXPECT_EQ(SkinManager::ActiveBrickSkin(engine.world()), dragon) << "the skin it gave is worn";
}

} // namespace

// The coupons under the crystal counter stay on the chests screen (they are
// the keys it spends), so the title keeps clear of them with room to spare,
// the ribbon clear of the title and the prize panel clear of the first cards.
TEST_F(SkinScreensTest, TheChestsTitleKeepsClearOfTheCouponsAndThePrizeOfTheCards) {
    constexpr float kRoom = 16; // canvas units between the title's text and an icon
    // Two portrait screens of the same 9:16 shape in different sizes, a wider 4:5 one and a
    // landscape one. The size is set before the screen opens, so that the layout is made for it.
    for (const auto& [width, height] : {std::pair{540, 960}, {1080, 1920}, {720, 900}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine.screen().width = width;
        engine.screen().height = height;
        // The way the game opens them: home with three coupons.
        CouponsManager::SetCoupons(engine.world(), 3);
        // Going home with three coupons has to lead on to the chests without another call; the
        // ASSERT below depends on that.
        UICanvas::Instance(engine.world())->SetState(UICanvas::UIState::Home);
        engine.RunFrames(5);
        ASSERT_EQ(UICanvas::CurrentState(engine.world()), UICanvas::UIState::NineChestsScreen);
        NineChestsScreen& screen = *NineChestsScreen::Instance(engine.world());
        const GameObject* titleObject = screen.gameObject().FindChild("Title");
        ASSERT_NE(titleObject, nullptr);
        const Label& title = *titleObject->Get<Label>();
        const Vec2 centre = CanvasRect(*titleObject).Center(), size = title.PreferredSize();
        // Built from the words' own size around the label's centre, as the label's rectangle may
        // be larger than its text. The room goes on each side: a text 300 wide claims 332.
        const UiRect text{centre.x - size.x / 2 - kRoom, centre.y - size.y / 2 - kRoom, size.x + 2 * kRoom,
                          size.y + 2 * kRoom};
        int icons = 0;
        // Wherever the indicator hangs at the moment, it is laid out against the same full-screen rectangle.
        for (const Image* coupon :
             UICanvas::Instance(engine.world())->couponsIndicator->GetAllInChildren<Image>(true))
            if (coupon->sprite == "icon_coupon") {
                ++icons;
                EXPECT_FALSE(DrawnRect(*coupon).Overlaps(text)) << coupon->gameObject().name;
            }
        // Fewer icons found would mean that the loop had checked too little, for example after a
        // sprite was renamed.
        EXPECT_EQ(icons, 3);
        for (const Image* image : screen.bestRewardPanel->GetAllInChildren<Image>(true))
            if (image->sprite == "ribbon") {
                EXPECT_FALSE(DrawnRect(*image).Overlaps(text)) << "the ribbon";
            }
        const GameObject* firstCard = screen.gameObject().FindChild("Card 2");
        ASSERT_NE(firstCard, nullptr);
        EXPECT_FALSE(CanvasRect(*screen.bestRewardPanel).Overlaps(CanvasRect(*firstCard)));
    }
}

// A tile's selected frame and the roulette's frame around it reach past the
// tile, so the rows are laid out with them: clear of the page's title above
// (which stays clear of the tabs) and of the page dots below.
TEST_F(SkinScreensTest, TheTileFramesKeepClearOfThePageTitleAndTheDots) {
    constexpr float kRoom = 8; // canvas units
    OpenStore();
    const Label& title = *Store().titleText;
    const Vec2 centre = CanvasRect(title.gameObject()).Center(), size = title.PreferredSize();
    const UiRect text{centre.x - size.x / 2 - kRoom, centre.y - size.y / 2 - kRoom, size.x + 2 * kRoom,
                      size.y + 2 * kRoom};
    const UiRect dots = CanvasRect(*Store().blobsPanel);
    // The indicator is not sent round the tiles; its size is laid over the middle of each one
    // below, where the roulette would show it.
    const Vec2 roulette = Store().rouletteIndicator->Get<RectTransform>()->Size();
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k + 1));
        const SkinStoreButton& tile = Slot(k);
        ASSERT_NE(tile.selectedIndicator.get(), nullptr);
        const UiRect frame = CanvasRect(*tile.selectedIndicator);
        const Vec2 middle = CanvasRect(tile.gameObject()).Center();
        const UiRect pointer{middle.x - roulette.x / 2, middle.y - roulette.y / 2, roulette.x, roulette.y};
        // Both frames reach past the tile by different amounts, so each is held against the title
        // above and the dots below.
        for (const UiRect& around : {frame, pointer}) {
            EXPECT_FALSE(around.Overlaps(text)) << "the frame touches the title";
            EXPECT_FALSE(around.Overlaps(dots)) << "the frame touches the page dots";
        }
    }
    // The tabs are found by the end of their name, so a button for another tab is included as long
    // as it is named in the same way.
    for (const Button* tab : Store().gameObject().GetAllInChildren<Button>())
        if (tab->gameObject().name.ends_with(" Tab")) {
            EXPECT_FALSE(CanvasRect(tab->gameObject()).Overlaps(text)) << tab->gameObject().name;
        }
}
