/*
 * Takes one card of the chests screen through a visit: reset, click, spin and prize. A click has
 * the parent NineChestsScreen spend the coupon and choose the prize, and the screen answers
 * through one of the two Unlock overloads before the card starts its spin. isClicked keeps a card
 * from being opened twice until Initialize clears it, and CountCrystals holds while isRotating is
 * set.
 */
#include "skins/NineChestScreenButton.h"

#include "levels/CouponsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/SoundManager.h"
#include "skins/BrickSkinProperties.h"
#include "skins/NineChestsScreen.h"

void NineChestScreenButton::Fields(FieldVisitor& v) {
    v.Field("skinImage", skinImage);
    v.Field("crystalsText", crystalsText);
    v.Field("tickSource", tickSource);
    v.Field("prewarmSource", prewarmSource);
}

void NineChestScreenButton::OnCreate() {
    button = Ref<Button>(gameObject().GetInChildren<Button>(true));
    nineChestsScreen = Ref<NineChestsScreen>(gameObject().GetInParent<NineChestsScreen>());
    animator = Ref<Animator>(gameObject().Get<Animator>());
    if (Button* b = button.get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void NineChestScreenButton::OnDestroy() {
    // The listener captures this, so it is taken off under the same owner key before the card
    // goes.
    if (Button* b = button.get()) b->onClick.RemoveListenersOf(this);
}

void NineChestScreenButton::Initialize() {
    gameObject().localRotation = Quat(1, 0, 0, 0);
    isClicked = false;
    if (Button* b = button.get()) b->SetInteractable(true);
    if (Image* i = skinImage.get()) i->gameObject().SetActive(false);
    if (Label* l = crystalsText.get()) l->gameObject().SetActive(false);
    isRotating = false;
    if (Animator* a = animator.get()) a->SetTrigger("reset");
}

void NineChestScreenButton::OnClick() {
    // Without a coupon the click is dropped before isClicked is set, so the card can still be
    // opened later in the visit.
    if (isClicked || CouponsManager::Coupons(world()) <= 0) return;
    isClicked = true;
    if (NineChestsScreen* screen = nineChestsScreen.get()) screen->UnlockSomething(*this);
    if (Animator* a = animator.get()) a->SetTrigger("open");
    if (AudioSource* s = prewarmSource.get()) s->Play();
    // The card's own spin: content may also start it from the card's animation.
    StartSequence(OnClickCoroutine());
}

void NineChestScreenButton::Unlock(const BrickSkinProperties& skin) {
    if (Image* i = skinImage.get()) {
        i->sprite = skin.uiSprite;
        i->gameObject().SetActive(true);
    }
}

void NineChestScreenButton::Unlock(int crystalsAmount) {
    if (Label* l = crystalsText.get()) {
        l->SetText("0");
        l->gameObject().SetActive(true);
    }
    StartSequence(CountCrystals(crystalsAmount));
}

Sequence NineChestScreenButton::CountCrystals(int amount) {
    while (isRotating)
        co_await NextFrame();
    // Shows one more crystal a frame: a prize of 30 counts up over 30 frames, and an amount of
    // zero leaves the "0" set by Unlock.
    for (int shown = 1; shown <= amount; ++shown) {
        co_await NextFrame();
        if (Label* l = crystalsText.get()) l->SetText(std::to_string(shown));
    }
}

void NineChestScreenButton::PlayTick() {
    if (AudioSource* s = tickSource.get()) s->Play();
}

void NineChestScreenButton::SetAngle(float degrees) {
    gameObject().localRotation = kmath::FromEulerDegrees(Vec3(0, degrees, 0));
}

Sequence NineChestScreenButton::OnClickCoroutine() {
    isRotating = true;
    float angle = 0;
    // A tick is a half turn at 1800 degrees a second, so ten ticks take about a second. The
    // overshoot past 180 is dropped, and a frame longer than 0.1 s still gives one tick.
    for (int ticks = 0; ticks < 10;) {
        co_await NextFrame();
        angle += 1800 * Time::FrameTime();
        if (angle >= 180) {
            PlayTick();
            angle = 0;
            ++ticks;
        }
        SetAngle(angle);
    }
    while (angle < 90) {
        co_await NextFrame();
        // The cap makes the angle land on exactly 90, which ends the loop.
        angle = std::min(90.0f, angle + 480 * Time::FrameTime());
        SetAngle(angle);
    }
    PlayTick();
    SetAngle(90);
    isRotating = false;
    if (Button* b = button.get()) b->SetInteractable(false);
    while (angle > 0) {
        co_await NextFrame();
        angle -= 360 * Time::FrameTime();
        // The last step may pass below zero; the clamp keeps the card from turning past its rest
        // position.
        SetAngle(std::max(angle, 0.0f));
    }
    PlayTick();
    gameObject().localRotation = Quat(1, 0, 0, 0);
}

void NineChestScreenButton::SoundOnOpen() {
    SoundManager::PlaySound(world(), SoundManager::Sound::Hit);
}
