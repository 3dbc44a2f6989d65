/*
 * Runs a screen that offers one brick skin in return for a rewarded advert. Enter checks that an
 * offer can be made and SetUp then dresses the screen, holding the close control back for three
 * seconds. The unlock button only starts the advert; the won state is shown when
 * OnSpecialOfferSkinUnlocked is called. Static entry points reach the screen through the instance
 * kept in the world's State, which OnCreate fills in.
 */
#include "skins/SkinOfferScreen.h"

#include "platform/core/FieldVisitor.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"
#include "services/TimedAds.h"
#include "skins/SkinManager.h"
#include "skins/SkinScreenRequests.h"

SkinOfferScreen::State& SkinOfferScreen::Of(World& world) {
    return world.System<State>();
}

void SkinOfferScreen::Fields(FieldVisitor& v) {
    v.Field("skinOfferAnimator", skinOfferAnimator);
    v.Field("offeredSkinImage", offeredSkinImage);
    v.Field("closeOfferButton", closeOfferButton);
    v.Field("unlockButton", unlockButton);
}

GameObject* SkinOfferScreen::CloseControl() const {
    Label* l = closeOfferButton.get();
    return l ? &l->gameObject() : nullptr;
}

void SkinOfferScreen::OnCreate() {
    State& s = Of(world());
    s.instance = Ref<SkinOfferScreen>(this);
    if (GameObject* close = CloseControl())
        if (Button* b = close->Get<Button>()) b->onClick.AddListener([this] { CloseSkinOffer(); }, this);
    if (GameObject* unlock = unlockButton.get())
        if (Button* b = unlock->Get<Button>()) b->onClick.AddListener([this] { UnlockOfferedSkin(); }, this);
}

// The listeners capture this, so they must be off the buttons before the screen is gone.
void SkinOfferScreen::OnDestroy() {
    if (GameObject* close = CloseControl())
        if (Button* b = close->Get<Button>()) b->onClick.RemoveListenersOf(this);
    if (GameObject* unlock = unlockButton.get())
        if (Button* b = unlock->Get<Button>()) b->onClick.RemoveListenersOf(this);
}

bool SkinOfferScreen::Enter(World& world) {
    SkinOfferScreen* s = Of(world).instance.get();
    // An index of 0 or below counts as no offer. The index is generated before SetUp, which reads
    // it back through NextSpecialOfferSkin instead of receiving it from here.
    if (!s || SkinManager::GenerateSpecialOfferID(world) <= 0 || !TimedAds::IsRewardedVideoAvailable(world))
        return false;
    s->SetUp();
    return true;
}

void SkinOfferScreen::SetUp() {
    world().System<SkinScreenRequests>().onSkinOfferShown.Raise();
    if (Image* image = offeredSkinImage.get())
        image->sprite =
            SkinManager::GetBrickSkinByIndex(world(), SkinManager::NextSpecialOfferSkin(world())).uiSprite;
    if (GameObject* close = CloseControl()) close->SetActive(false);
    if (GameObject* unlock = unlockButton.get()) unlock->SetActive(true);
    if (Label* l = closeOfferButton.get())
        l->SetText(LocalizationManager::GetLocalizedString(world(), "specialoffer_miss"));
    // A timer left from an earlier set-up would show the control too soon: set up at 0 s and again
    // at 2 s, the old one would fire after only one second of the new offer.
    StopSequence(closeTimer_);
    closeTimer_ = Invoke([this] { ShowCloseOfferButton(); }, 3.0);
    if (Animator* a = skinOfferAnimator.get()) a->SetTrigger("reset");
}

void SkinOfferScreen::ShowCloseOfferButton() {
    if (GameObject* close = CloseControl()) close->SetActive(true);
}

bool SkinOfferScreen::CloseShown() const {
    const GameObject* close = CloseControl();
    return close && close->ActiveSelf();
}

// Hides nothing itself; leaving the screen is up to the listeners of onHomeWanted.
void SkinOfferScreen::CloseSkinOffer() {
    world().System<SkinScreenRequests>().onHomeWanted.Raise();
}

void SkinOfferScreen::UnlockOfferedSkin() {
    if (TimedAds* ads = TimedAds::Instance(world())) ads->ShowRewarded("rewarded_skinoffer");
}

void SkinOfferScreen::OnSpecialOfferSkinUnlocked(World& world) {
    SkinOfferScreen* s = Of(world).instance.get();
    if (!s) return;
    // The winner need not wait out the three seconds. A timer still pending merely activates the
    // control again.
    s->ShowCloseOfferButton();
    // Won: another advert would only play for nothing.
    if (GameObject* unlock = s->unlockButton.get()) unlock->SetActive(false);
    if (Label* l = s->closeOfferButton.get())
        l->SetText(LocalizationManager::GetLocalizedString(world, "specialoffer_proceed"));
    if (Animator* a = s->skinOfferAnimator.get()) a->SetTrigger("unlock");
}
