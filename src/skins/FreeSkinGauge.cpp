/*
 * Plays the gauge as one timed sequence: it shows the old progress, takes a step through
 * SkinManager, eases the slider to the new value and, after a win, swaps the finish body for the
 * won skin's tile. Run finds the gauge through the world's State and restarts the sequence. The
 * win is kept in lastWin_, because the equip button reads it after the sequence has moved on.
 */
#include "skins/FreeSkinGauge.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "presentation/SoundManager.h"
#include "skins/SkinManager.h"
#include "skins/SkinScreenRequests.h"
#include "skins/SkinStoreButton.h"

#include <cmath>

namespace {

void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->SetActive(shown);
}

// Gives the first id in the later list that the earlier one lacks: {0, 2} against {0, 2, 5} gives
// 5. Without a new id it gives -1, so valid ids must be 0 or more.
int NewId(const std::vector<int>& before, const std::vector<int>& after) {
    for (int id : after)
        if (std::find(before.begin(), before.end(), id) == before.end()) return id;
    return -1;
}

} // namespace

FreeSkinGauge::State& FreeSkinGauge::Of(World& world) {
    return world.System<State>();
}

void FreeSkinGauge::Fields(FieldVisitor& v) {
    v.Field("freeskinProgressSlider", freeskinProgressSlider);
    v.Field("freeskinProgressPercentsText", freeskinProgressPercentsText);
    v.Field("freeskinButton", freeskinButton);
    v.Field("equipFreeSkinButton", equipFreeSkinButton);
    v.Field("spotlight", spotlight);
    v.Field("finishMainSubScreen", finishMainSubScreen);
    v.Field("finishNewSkinSubScreen", finishNewSkinSubScreen);
    v.Field("gauge", gauge);
}

void FreeSkinGauge::OnCreate() {
    State& s = Of(world());
    s.instance = Ref<FreeSkinGauge>(this);
    if (GameObject* equip = equipFreeSkinButton.get())
        if (Button* b = equip->Get<Button>()) b->onClick.AddListener([this] { EquipWonSkin(); }, this);
}

void FreeSkinGauge::OnDestroy() {
    if (GameObject* equip = equipFreeSkinButton.get())
        if (Button* b = equip->Get<Button>()) b->onClick.RemoveListenersOf(this);
}

void FreeSkinGauge::Run(World& world, bool advance) {
    State& s = Of(world);
    FreeSkinGauge* g = s.instance.get();
    if (!g) return;
    // The sequence runs on the gauge's object, which outlives the finish
    // screen being left; a new finish restarts it.
    g->StopSequence(g->running_);
    g->running_ = g->StartSequence(g->GaugeSequence(advance));
}

FreeSkinGauge::Win FreeSkinGauge::Advance(World& world) {
    Win win;
    SkinManager* m = SkinManager::Of(world).instance.get();
    if (!m) return win;
    // Copies, not references: the unlock below changes these same lists, and the comparison needs
    // their earlier content.
    const std::vector<int> bricks = m->unlockedBrickSkins.ids, saws = m->unlockedSawSkins.ids;
    SkinManager::TryUnlockFreeSkin(world);
    if (const int id = NewId(bricks, m->unlockedBrickSkins.ids); id >= 0) {
        win = {Win::Kind::Brick, id};
    } else if (const int saw = NewId(saws, m->unlockedSawSkins.ids); saw >= 0) {
        win = {Win::Kind::Saw, saw};
    }
    return win;
}

void FreeSkinGauge::ShowPercent(float fraction, bool roundUp) {
    if (Slider* s = freeskinProgressSlider.get()) s->SetValue(fraction);
    const float percent = fraction * 100.0f;
    // The small margin absorbs float error: 28.99999 still rounds down to 29, and 30.00001 rounds
    // up to 30, not 31.
    const int shown = static_cast<int>(roundUp ? std::ceil(percent - 1e-4f) : std::floor(percent + 1e-4f));
    if (Label* l = freeskinProgressPercentsText.get()) l->SetText(std::to_string(shown) + "%");
}

Sequence FreeSkinGauge::GaugeSequence(bool advance) {
    // Counted before the step is taken, so the finish that wins the last skin still plays its
    // gauge.
    const bool anyLeft = SkinManager::NormalLockedSkinsCount(world()) > 0;
    Show(gauge, anyLeft);
    if (!anyLeft) co_return;
    co_await Seconds(2.5);
    Show(equipFreeSkinButton, false);
    if (SkinStoreButton* tile = freeskinButton.get()) tile->ResetButton();
    ShowPercent(SkinManager::FreeSkinProgress(world()), false);
    if (!advance) co_return;
    lastWin_ = Advance(world());
    float target = SkinManager::FreeSkinProgress(world());
    if (target < 0.05f) {
        // Just wrapped after a win: fill visibly up to the full gauge.
        ShowPercent(0.9f, false);
        target = 1;
    }
    co_await Seconds(0.5);
    for (float t = 0; t < 1.0f; t += Time::PhysicsStep()) {
        if (Slider* s = freeskinProgressSlider.get())
            ShowPercent(s->Value() + (target - s->Value()) * 0.075f, true);
        co_await NextPhysicsStep();
    }
    // The easing only approaches its target, so the exact value is set at the end.
    ShowPercent(target, false);
    if (lastWin_.kind == Win::Kind::Nothing) co_return;
    world().System<SkinScreenRequests>().onNewSkinShown.Raise();
    Show(finishMainSubScreen, false);
    Show(finishNewSkinSubScreen, true);
    SkinStoreButton* tile = freeskinButton.get();
    GameObject* tileObject = tile ? &tile->gameObject() : nullptr;
    // Moves the scale by a share of what is left to the goal. The captured locals live in the
    // coroutine's frame, so they last across the waits below.
    auto scaleTowards = [&](float goal, float share) {
        if (tileObject) tileObject->localScale += (Vec3(goal) - tileObject->localScale) * share;
    };
    for (float t = 0; t < 1.0f; t += Time::FrameTime()) {
        scaleTowards(0.75f, 0.025f);
        co_await NextFrame();
    }
    Show(equipFreeSkinButton, true);
    Show(spotlight, true);
    // The tile gets its skin after shrinking, so the skin appears with the growth that follows,
    // slightly past full size and back.
    if (tile) {
        if (lastWin_.kind == Win::Kind::Brick)
            tile->InitializeWithBrick(lastWin_.index, true, true);
        else
            tile->InitializeWithSaw(lastWin_.index, true);
    }
    SoundManager::PlaySound(world(), SoundManager::Sound::HoleDrop);
    for (float t = 0; t < 0.2f; t += Time::PhysicsStep()) {
        scaleTowards(1.05f, 0.2f);
        co_await NextPhysicsStep();
    }
    for (float t = 0; t < 0.2f; t += Time::PhysicsStep()) {
        scaleTowards(1.0f, 0.05f);
        co_await NextPhysicsStep();
    }
    // Ends on exactly 1, which the easing steps only come near.
    if (tileObject) tileObject->localScale = Vec3(1.0f);
}

void FreeSkinGauge::HideFreeskinOverlay() {
    Show(finishMainSubScreen, true);
    Show(finishNewSkinSubScreen, false);
}

// The equip control wears the won skin and goes back to the finish body.
void FreeSkinGauge::EquipWonSkin() {
    // With no win recorded neither branch runs, and the control just returns to the finish body.
    if (lastWin_.kind == Win::Kind::Brick)
        SkinManager::EquipBrickSkin(world(), lastWin_.index, false);
    else if (lastWin_.kind == Win::Kind::Saw)
        SkinManager::SelectSawSkin(world(), lastWin_.index, false);
    HideFreeskinOverlay();
}
