#pragma once
// A coupon placed on the board: it spins and bobs until the first brick
// touches it, then flies up out of sight and counts as gained.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Coupon : public Behaviour {
  public:
    // The spinning visual: the coupon's first child.
    Ref<GameObject> rotatingChild;

    static constexpr float kSpinDegreesPerSecond = 60;
    static constexpr float kFlyAwayHeight = 25;

    void OnCreate() override;
    void OnTriggerContact(Collider& other) override;

  private:
    Sequence Idle();
    Sequence Collect();
    SequenceHandle idle_ = 0;
    bool collected_ = false;
};
