/*
 * Runs a visit to the card screen, from laying out the cards to paying out their prizes.
 * ShowScreen picks the special skin on offer and resets the counters and cards; a card click then
 * comes back through UnlockSomething, which takes a coupon, draws a prize and tells the card what
 * to show. When the coupons reach zero the proceed button appears, with the advert button beside
 * it if an advert is ready. OnAdsEnd either adds three coupons or gives the proceed button back.
 */
#include "skins/NineChestsScreen.h"

#include "levels/CouponsManager.h"
#include "levels/MoneyManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/storage/PrefsTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "presentation/CrossFadeExtensions.h"
#include "presentation/LocalizationManager.h"
#include "services/TimedAds.h"
#include "skins/NineChestScreenButton.h"
#include "skins/SkinManager.h"
#include "skins/SkinScreenRequests.h"

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

void ListenToClick(const Ref<GameObject>& o, const void* owner, std::function<void()> fn) {
    if (GameObject* g = o.get())
        if (Button* b = g->Get<Button>()) b->onClick.AddListener(std::move(fn), owner);
}

void StopListening(const Ref<GameObject>& o, const void* owner) {
    if (GameObject* g = o.get())
        if (Button* b = g->Get<Button>()) b->onClick.RemoveListenersOf(owner);
}

} // namespace

NineChestsScreen::State& NineChestsScreen::Of(World& world) {
    return world.System<State>();
}

void NineChestsScreen::Fields(FieldVisitor& v) {
    v.Field("openScreen", openScreen);
    v.Field("proceedButton", proceedButton);
    v.Field("adsButton", adsButton);
    v.Field("bestRewardPanel", bestRewardPanel);
    v.Field("couponsSlider", couponsSlider);
    v.Field("keysLeftText", keysLeftText);
    v.Field("specialSkinImage", specialSkinImage);
    v.Field("couponsIndicatorAnimator", couponsIndicatorAnimator);
}

void NineChestsScreen::OnCreate() {
    State& s = Of(world());
    s.instance = Ref<NineChestsScreen>(this);
    ListenToClick(proceedButton, this, [this] { HideScreen(); });
    ListenToClick(adsButton, this, [this] { WatchAdsForCoupons(); });
}

void NineChestsScreen::OnDestroy() {
    // These callbacks capture this; one left behind would run on a destroyed screen.
    StopListening(proceedButton, this);
    StopListening(adsButton, this);
    TimedAds::Of(world()).onRewardedEndOnce.RemoveListenersOf(this);
}

void NineChestsScreen::ShowCoupons() {
    const int coupons = CouponsManager::Coupons(world());
    if (Slider* s = couponsSlider.get()) s->SetValue(static_cast<float>(coupons));
    if (Label* keys = keysLeftText.get())
        keys->SetText(LocalizationManager::Format(
            LocalizationManager::GetLocalizedString(world(), "chests_keys_left"), {std::to_string(coupons)}));
    if (Animator* a = couponsIndicatorAnimator.get()) a->SetInteger("state", coupons);
}

void NineChestsScreen::ShowScreen() {
    // GetRandomLockedID gives -1 when no special skin is locked. That hides the panel here and
    // switches off the special draw in UnlockSomething.
    specialToUnlock = SkinManager::GetRandomLockedID(world(), true);
    Show(bestRewardPanel, specialToUnlock >= 0);
    if (specialToUnlock >= 0)
        if (Image* image = specialSkinImage.get())
            image->sprite = SkinManager::GetBrickSkinByIndex(world(), specialToUnlock).uiSprite;
    cardsOpened = 0;
    ShowCoupons();
    canWatchAds = true;
    Show(proceedButton, false);
    Show(adsButton, false);
    for (NineChestScreenButton* card : gameObject().GetAllInChildren<NineChestScreenButton>(true))
        card->Initialize();
}

void NineChestsScreen::HideScreen() {
    world().System<SkinScreenRequests>().onHomeWanted.Raise();
}

void NineChestsScreen::UnlockSomething(NineChestScreenButton& card) {
    // The coupon spent and the prize it opened land in one commit: a kill between them would keep the
    // card paid for and its skin or crystals lost.
    const PrefsTransaction together(Prefs::Of(world()));
    CouponsManager::SetCoupons(world(), CouponsManager::Coupons(world()) - 1);
    if (CouponsManager::Coupons(world()) >= 0) {
        // cardsOpened is raised at the end of this method, so it counts the cards before this one:
        // the chance is 1% for the first card and 9% for the ninth, when cardsOpened is 8.
        if (specialToUnlock >= 0 && Random::Value() < 0.01f * cardsOpened + 0.01f) {
            SkinManager::UnlockBrickByIndex(world(), specialToUnlock);
            card.Unlock(SkinManager::GetBrickSkinByIndex(world(), specialToUnlock));
            // Cleared so that the later cards of this visit skip the special draw.
            specialToUnlock = -1;
        } else if (Random::Value() < 0.07f && SkinManager::NormalLockedSkinsCount(world()) > 0) {
            card.Unlock(
                SkinManager::GetBrickSkinByIndex(world(), SkinManager::UnlockRandomBrickSkin(world(), -1)));
        } else {
            int amount = 30;
            // The larger prize has a 25% chance on the first card and 5 points more on each next
            // one. Range leaves out its upper end, so it draws 5 to 9 and the prize is 80, 90,
            // 100, 110 or 120 crystals.
            if (Random::Value() < 0.05f * cardsOpened + 0.25f) amount = 10 * Random::Range(5, 10) + 30;
            MoneyManager::AddCrystals(world(), amount);
            card.Unlock(amount);
        }
        ShowCoupons();
    }
    if (CouponsManager::Coupons(world()) == 0) {
        Show(proceedButton, true);
        if (canWatchAds && TimedAds::IsRewardedVideoAvailable(world())) Show(adsButton, true);
    }
    cardsOpened += 1;
}

void NineChestsScreen::WatchAdsForCoupons() {
    // Hidden while the advert is pending, so that the player does not leave before its coupons are
    // counted.
    Show(proceedButton, false);
    TimedAds* ads = TimedAds::Instance(world());
    // With nothing to show there is no advert to wait for: the proceed
    // button must come back, or the player is stuck on this screen.
    if (!ads || !TimedAds::IsRewardedVideoAvailable(world())) {
        OnAdsEnd(false);
        return;
    }
    // Only this screen's advert gives the coupons; any other end counts as none.
    TimedAds::Of(world()).onRewardedEndOnce.AddListener(
        [this](const std::string& tag, bool success) { OnAdsEnd(success && tag == "extra_coupons"); }, this);
    ads->ShowRewarded("extra_coupons");
}

void NineChestsScreen::OnAdsEnd(bool success) {
    if (success) {
        // UnlockSomething checks this flag before it offers the advert again, which limits a visit
        // to one rewarded advert. The proceed button stays hidden until the new coupons are spent.
        canWatchAds = false;
        Show(adsButton, false);
        CouponsManager::SetCoupons(world(), CouponsManager::Coupons(world()) + 3);
    } else {
        Show(proceedButton, true);
    }
    ShowCoupons();
}

Sequence NineChestsScreen::OpenCoroutine() {
    GameObject* overlay = openScreen.get();
    if (!overlay) co_return;
    CrossFadeExtensions::SetAlphaRecursively(*overlay, 1);
    overlay->SetActive(true);
    co_await Seconds(1.0);
    CrossFadeExtensions::CrossFadeAlphaRecursively(*overlay, 0, 0.5f, false);
    // Matches the 0.5 s fade above, so the overlay is switched off once it has become transparent.
    co_await Seconds(0.5);
    overlay->SetActive(false);
}
