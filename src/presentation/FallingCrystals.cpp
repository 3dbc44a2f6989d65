/*
 * Collects the child crystals on creation, gives each a random fall speed, spin and starting
 * angle, and then moves them every frame. Entry i of crystals and entry i of spds describe the
 * same crystal, so the two lists must grow together.
 */
#include "presentation/FallingCrystals.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

namespace {
void TurnAboutZ(GameObject& o, float degrees) {
    // Multiplying on the right turns the object about its own z axis, on top of the rotation it
    // already has.
    o.localRotation = o.localRotation * glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}
} // namespace

void FallingCrystals::Fields(FieldVisitor& v) {
    v.Field("fallSpeedScale", fallSpeedScale);
}

void FallingCrystals::OnCreate() {
    rt = gameObject().Get<RectTransform>();
    for (GameObject* child : gameObject().Children()) {
        RectTransform* crystal = child->Get<RectTransform>();
        // Children without a RectTransform are skipped before either list grows, which keeps the
        // indices matched.
        if (!crystal) continue;
        crystals.emplace_back(crystal);
        const float fall = static_cast<float>(Random::Range(25, 75)) * fallSpeedScale;
        const float sign = Random::Value() > 0.5f ? 1.0f : -1.0f;
        spds.emplace_back(fall, static_cast<float>(Random::Range(60, 120)) * sign);
        TurnAboutZ(*child, Random::Value() * 360);
    }
}

void FallingCrystals::OnFrame() {
    const float dt = Time::FrameTime();
    for (std::size_t i = 0; i < crystals.size() && i < spds.size(); ++i)
        if (RectTransform* crystal = crystals[i].get()) Fall(*crystal, spds[i], dt);
}

// Moves in canvas units: the canvas is this UI's world.
void FallingCrystals::Fall(RectTransform& crystal, const Vec2& speed, float dt) {
    crystal.anchoredPosition.y -= speed.x * dt;
    TurnAboutZ(crystal.gameObject(), speed.y * dt);
    // Re-entry needs this object's own rectangle for its size. In one 1000 wide and 800 high, the
    // crystal returns at an x between -500 and 500 and at y = 1000.
    if (crystal.anchoredPosition.y < kBottom && rt) {
        const Vec2 size = rt->Size();
        crystal.anchoredPosition = {(Random::Value() - 0.5f) * size.x, size.y + kAboveTop};
    }
}
