#pragma once
// A screen background of crystals drifting down and spinning; each one that
// falls out at the bottom comes back above the top at a new place.
#include "platform/core/Behaviour.h"

#include <vector>

class RectTransform;

class FallingCrystals : public Behaviour {
  public:
    static constexpr float kBottom = -200; // anchored y below which a crystal re-enters
    static constexpr float kAboveTop = 200;

    RectTransform* rt = nullptr;
    std::vector<Ref<RectTransform>> crystals;
    std::vector<Vec2> spds; // x: fall speed (units a second), y: spin (degrees a second)
    // Multiplies the fall speeds: 1 is a slow drift, more a shower.
    float fallSpeedScale = 1;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnFrame() override;

  private:
    void Fall(RectTransform& crystal, const Vec2& speed, float dt);
};
