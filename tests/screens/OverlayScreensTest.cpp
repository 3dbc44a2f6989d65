// The screens laid over a level, as a player meets them: their controls
// take real presses, a drag across them leaves the board alone, and the
// back key does what their own back, close or no-thanks control does (and
// nothing where they show none).
#include "HomeFixture.h"

#include "board/Board.h"
#include "levels/CouponsManager.h"
#include "levels/MoneyManager.h"
#include "platform/services/UrlOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "presentation/SettingsButton.h"
#include "screens/BackButton.h"
#include "screens/QuitConfirm.h"
#include "screens/RateUsScreen.h"
#include "screens/UICanvas.h"
#include "skins/FreeSkinGauge.h"
#include "skins/NineChestsScreen.h"
#include "skins/SkinManager.h"
#include "skins/SkinOfferScreen.h"

#include <functional>

namespace {

using S = UICanvas::UIState;

class OverlayScreensTest : public HomeFixture {
  public:
    void SetUp() override {
        // Nothing reaches the desktop's opener from a rating.
        UrlOpener::SetProgram("true");
        Start();
    }
    void TearDown() override { UrlOpener::SetProgram("xdg-open"); }

    UICanvas& Ui() const { return *UICanvas::Instance(engine.world()); }
    QuitConfirm& Confirm() { return *engine.world().FindFirst<QuitConfirm>(); }

    void ShowRatingPrompt() {
        RateUsScreen::Instance(engine.world())->ShowRateScreen();
        engine.RunFrames(2);
    }
    // The offer with its close control not yet shown (it waits 3 seconds).
    void ShowSkinOffer() {
        ASSERT_GE(SkinManager::GenerateSpecialOfferID(engine.world()), 0);
        Ui().SetState(S::SkinOfferScreen);
        ASSERT_EQ(UICanvas::CurrentState(engine.world()), S::SkinOfferScreen);
        engine.RunFrames(2);
    }
    void WaitForTheOffersCloseControl() {
        engine.RunFrames(3 * 60 + 10);
        ASSERT_TRUE(SkinOfferScreen::Of(engine.world()).instance->CloseShown());
    }
    void ShowChests() {
        CouponsManager::SetCoupons(engine.world(), 3);
        Ui().SetState(S::Home);
        engine.RunFrames(2);
        ASSERT_EQ(UICanvas::CurrentState(engine.world()), S::NineChestsScreen);
    }
    void Show(S state) {
        Ui().SetState(state);
        engine.RunFrames(2);
    }
    void ShowQuitConfirm() {
        Confirm().Show();
        engine.RunFrames(2);
    }
    void ShowAccessSettings() {
        SettingsButton& settings = *Ui().settingsButton;
        Press(settings.gameObject());
        engine.RunFrames(30);
        Press(settings.accessButton->gameObject());
        engine.RunFrames(2);
        const GameObject* panel = settings.accessButton->gameObject().FindChild("Access Settings");
        ASSERT_TRUE(panel && panel->ActiveInHierarchy());
    }
};

struct Overlay {
    const char* name;
    std::function<void(OverlayScreensTest&)> show;
};

// The first level is cleared by one swipe to the right: a swipe that the
// board takes is seen at once in the move count.
TEST_F(OverlayScreensTest, ADragAcrossAScreenLaidOverTheLevelLeavesTheBoardAlone) {
    const Overlay overlays[] = {
        {"rating prompt", [](OverlayScreensTest& t) { t.ShowRatingPrompt(); }},
        {"skin offer", [](OverlayScreensTest& t) { t.ShowSkinOffer(); }},
        {"nine chests", [](OverlayScreensTest& t) { t.ShowChests(); }},
        {"level select", [](OverlayScreensTest& t) { t.Show(S::LevelSelect); }},
        {"crystal shop", [](OverlayScreensTest& t) { t.Show(S::IAPStore); }},
        {"quit confirm", [](OverlayScreensTest& t) { t.ShowQuitConfirm(); }},
        {"access settings", [](OverlayScreensTest& t) { t.ShowAccessSettings(); }},
    };
    for (const Overlay& o : overlays) {
        SCOPED_TRACE(o.name);
        o.show(*this);
        const S shown = UICanvas::CurrentState(engine.world());
        Swipe({1, 0});
        EXPECT_EQ(engine.world().System<Board>().MovesCount(), 0);
        EXPECT_EQ(UICanvas::CurrentState(engine.world()), shown) << "the drag did not start the level";
        // Back to home with nothing over it, for the next case.
        CouponsManager::SetCoupons(engine.world(), 0);
        if (RateUsScreen::Instance(engine.world()))
            RateUsScreen::Instance(engine.world())->HideRateScreen(false);
        Confirm().Hide();
        Show(S::Home);
    }
    Swipe({1, 0});
    EXPECT_EQ(engine.world().System<Board>().MovesCount(), 1)
        << "with nothing laid over it the board takes the swipe";
}

TEST_F(OverlayScreensTest, TheSkinOffersCloseAndTheRatingStarsTakeRealPresses) {
    ShowSkinOffer();
    WaitForTheOffersCloseControl();
    Press(SkinOfferScreen::Of(engine.world()).instance->closeOfferButton->gameObject());
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::Home);

    ShowRatingPrompt();
    RateUsScreen& rating = *RateUsScreen::Instance(engine.world());
    ASSERT_EQ(rating.starIcons.size(), 5u);
    // The fifth star lies at the slider's right end, where a press gives five.
    GameObject& slider = rating.starsSlider->gameObject();
    Press(*slider.Child(4));
    EXPECT_EQ(rating.starsSlider->Value(), 5.0f);
    EXPECT_TRUE(rating.thankYouWindow->ActiveInHierarchy());
}

// A rating below four stars leaves only the thanks over home: it must have
// its own way out, by a press or by the back key, or home is held for good.
TEST_F(OverlayScreensTest, TheThanksAfterARatingCloseForGoodAndHomeTakesSwipesAgain) {
    const struct {
        const char* name;
        bool byPress;
    } closings[] = {{"its ok", true}, {"the back key", false}};
    for (const auto& c : closings) {
        SCOPED_TRACE(c.name);
        prefs().DeleteKey(RateUsScreen::kShownKey);
        ShowRatingPrompt();
        RateUsScreen& rating = *RateUsScreen::Instance(engine.world());
        Press(*rating.starsSlider->gameObject().Child(2));
        ASSERT_EQ(rating.starsSlider->Value(), 3.0f);
        Press(*rating.rateButton);
        ASSERT_TRUE(rating.thankYouWindow->ActiveInHierarchy());
        engine.RunFrames(60);
        if (c.byPress) {
            ASSERT_TRUE(rating.thanksButton);
            Press(*rating.thanksButton);
        } else {
            EXPECT_TRUE(BackButton::Press(engine.world()));
        }
        engine.RunFrames(2);
        EXPECT_FALSE(rating.root->ActiveInHierarchy());
        EXPECT_TRUE(prefs().HasKey(RateUsScreen::kShownKey)) << "rated: not asked again";
        EXPECT_FALSE(Confirm().Shown());
    }
    Swipe({1, 0});
    EXPECT_EQ(engine.world().System<Board>().MovesCount(), 1);
}

// The settings panel open on home: the back key closes it first, and only
// the next press asks before quitting.
TEST_F(OverlayScreensTest, TheBackKeyClosesTheOpenSettingsBeforeAskingToQuit) {
    SettingsButton* settings = engine.world().FindFirst<SettingsButton>();
    ASSERT_TRUE(settings);
    Press(settings->gameObject());
    engine.RunFrames(30);
    ASSERT_TRUE(settings->state);
    EXPECT_TRUE(BackButton::Press(engine.world()));
    engine.RunFrames(30);
    EXPECT_FALSE(settings->state);
    EXPECT_FALSE(Confirm().Shown());
    EXPECT_TRUE(BackButton::Press(engine.world()));
    engine.RunFrames(2);
    EXPECT_TRUE(Confirm().Shown());
}

TEST_F(OverlayScreensTest, OnHomeTheBackKeyAsksBeforeQuittingAndAgainStays) {
    ASSERT_EQ(UICanvas::CurrentState(engine.world()), S::Home);
    EXPECT_TRUE(BackButton::Press(engine.world()));
    engine.RunFrames(2);
    EXPECT_TRUE(Confirm().Shown());
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_TRUE(BackButton::Press(engine.world())) << "the confirm's own way back: stay";
    EXPECT_FALSE(Confirm().Shown());
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::Home);

    BackButton::Press(engine.world());
    engine.RunFrames(2);
    Press(Confirm().quitButton->gameObject());
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(OverlayScreensTest, TheBackKeyPressesTheScreensOwnWayBackAndNothingWhereItShowsNone) {
    // The offer, before its close control shows: nothing; after: home,
    // never the finish screen of a level not yet played.
    ShowSkinOffer();
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::SkinOfferScreen);
    WaitForTheOffersCloseControl();
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::Home);

    // The chests, with keys left: nothing, and the prize on offer stays.
    ShowChests();
    const int prize = NineChestsScreen::Instance(engine.world())->specialToUnlock;
    const int coupons = CouponsManager::Coupons(engine.world());
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::NineChestsScreen);
    EXPECT_EQ(NineChestsScreen::Instance(engine.world())->specialToUnlock, prize);
    EXPECT_EQ(CouponsManager::Coupons(engine.world()), coupons);
    CouponsManager::SetCoupons(engine.world(), 0);
    Show(S::Home);

    // The rating prompt: later, which leaves home as it was.
    ShowRatingPrompt();
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_FALSE(RateUsScreen::Instance(engine.world())->root->ActiveInHierarchy());
    EXPECT_FALSE(Confirm().Shown());
    EXPECT_FALSE(prefs().HasKey(RateUsScreen::kShownKey)) << "later, not never";

    // The level select: its back.
    Show(S::LevelSelect);
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::Home);

    // A finished level's screen shows no way back: nothing.
    Show(S::LevelFinished);
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::LevelFinished);

    // In a level, home; with the try-again overlay up, nothing.
    Show(S::Ingame);
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::Home);
    Show(S::Ingame);
    Ui().tryAgainScreen->SetActive(true);
    engine.RunFrames(2);
    BackButton::Press(engine.world());
    engine.RunFrames(2);
    EXPECT_EQ(UICanvas::CurrentState(engine.world()), S::Ingame);
    EXPECT_TRUE(Ui().tryAgainScreen->ActiveInHierarchy());
}

// The light rays behind a skin on show turn slowly, on the offer and behind
// a won free skin.
TEST_F(OverlayScreensTest, TheRaysBehindAnOfferedOrWonSkinTurn) {
    ShowSkinOffer();
    GameObject* offerRays = SkinOfferScreen::Of(engine.world()).instance->gameObject().FindChild("Spotlight");
    Show(S::LevelFinished);
    Ui().finishNewSkinSubScreen->SetActive(true);
    Ref<GameObject> wonRays = FreeSkinGauge::Of(engine.world()).instance->spotlight;
    ASSERT_TRUE(offerRays && wonRays);
    wonRays->SetActive(true);
    const float wonBefore = kmath::ToEulerDegrees(wonRays->localRotation).z;
    engine.RunFrames(60);
    EXPECT_GT(std::abs(kmath::ToEulerDegrees(wonRays->localRotation).z - wonBefore), 10.0f);
    Show(S::SkinOfferScreen);
    const float offerBefore = kmath::ToEulerDegrees(offerRays->localRotation).z;
    engine.RunFrames(60);
    EXPECT_GT(std::abs(kmath::ToEulerDegrees(offerRays->localRotation).z - offerBefore), 10.0f);
}

} // namespace
