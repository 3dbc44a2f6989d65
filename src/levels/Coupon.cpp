/*
 * Runs a coupon as two sequences: from creation Idle moves only the child, and the first contact
 * hands over to Collect, which moves the whole object. The contact also adds one to the count in
 * CouponsManager, without waiting for the flight to end.
 */
#include "levels/Coupon.h"

#include "levels/CouponsManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <cmath>

void Coupon::OnCreate() {
    idle_ = StartSequence(Idle());
}

Sequence Coupon::Idle() {
    rotatingChild = Ref<GameObject>(gameObject().Child(0));
    for (;;) {
        if (GameObject* child = rotatingChild.get()) {
            const float angle = glm::radians(kSpinDegreesPerSecond * Time::FrameTime());
            child->localRotation = glm::angleAxis(angle, Vec3(0, 1, 0)) * child->localRotation;
            // Ping-pong of half the game time between 0 and 0.5: a 2 s bob.
            const float phase = std::fmod(Time::GameTime() * 0.5f, 1.0f);
            // At game time 1.5 s the phase is 0.75 and the bob 0.25, which puts the child at
            // height 0.5.
            const float bob = phase <= 0.5f ? phase : 1.0f - phase;
            child->localPosition = Vec3(0, bob + 0.25f, 0);
        }
        co_await NextFrame();
    }
}

// Collected once: the collider goes off before the count goes up.
void Coupon::OnTriggerContact(Collider& /*other*/) {
    if (collected_) return;
    collected_ = true;
    if (auto* sphere = gameObject().Get<SphereCollider>()) sphere->SetEnabled(false);
    StartSequence(Collect());
    CouponsManager::SetCoupons(world(), CouponsManager::Coupons(world()) + 1);
}

Sequence Coupon::Collect() {
    StopSequence(idle_);
    float t = 0;
    while (gameObject().Position().y < kFlyAwayHeight) {
        const Vec3 up = gameObject().Rotation() * Vec3(0, 1, 0);
        gameObject().SetPosition(gameObject().Position() + up * t);
        // The distance moved per step grows with t, from 0 on the first pass, so the coupon leaves
        // slowly and speeds up.
        t += Time::PhysicsStep();
        co_await NextPhysicsStep();
    }
    gameObject().SetActive(false);
}
