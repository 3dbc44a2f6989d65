/*
 * Drives one material's outline dilation from a sequence that runs each frame. The first instance
 * registers itself in the world's State and is kept across scene loads; a later one finds it there
 * and destroys its own object before starting a second sequence.
 */
#include "presentation/DynamicFontsManager.h"

#include "platform/content/Material.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "presentation/AccessSettings.h"

#include <cmath>

void DynamicFontsManager::Fields(FieldVisitor& v) {
    v.Field("dMat", dMat);
}

DynamicFontsManager::State& DynamicFontsManager::Of(World& world) {
    return world.System<State>();
}

void DynamicFontsManager::OnCreate() {
    State& s = Of(world());
    if (s.instance && s.instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    s.instance = Ref<DynamicFontsManager>(this);
    world().KeepAcrossLoads(gameObject());
    StartSequence(Animate());
}

float DynamicFontsManager::PingPong(float t, float length) {
    if (length <= 0) return 0;
    // Folds time into one period, then mirrors the second half. With length 0.5, t = 0.75 is past
    // the peak and gives 1 - 0.75 = 0.25, so the dilation is 0.75.
    const float r = std::fmod(std::fabs(t), 2 * length);
    return r <= length ? r : 2 * length - r;
}

float DynamicFontsManager::UnderlayDilation(float gameTime) {
    return PingPong(gameTime, 0.5f) + 0.5f;
}

Sequence DynamicFontsManager::Animate() {
    for (;;) {
        // With less motion the outline holds at its widest instead of pulsing.
        const float dilation =
            AccessSettings::LessMotion(world()) ? 1.0f : UnderlayDilation(Time::GameTime());
        if (dMat) dMat->SetFloat(kUnderlayDilate, dilation);
        co_await NextFrame();
    }
}
