#pragma once
// Drives a saw model's animation speed: the float parameter "animspeed" is
// the cutting speed (speeds.y) for half a second after the latest cut, the
// idle speed (speeds.x) otherwise.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class Saw;

class SawSkinAnimatorFloat : public Behaviour {
  public:
    Ref<Animator> animator;
    Ref<Saw> saw;
    Vec2 speeds{0, 1};

    void OnSlice();
    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    Sequence Pulse();
};
