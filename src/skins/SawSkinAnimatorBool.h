#pragma once
// Drives a saw model's animation on cuts: the bool parameter "param" is
// true for `time` seconds after the latest cut.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class Saw;

class SawSkinAnimatorBool : public Behaviour {
  public:
    Ref<Animator> animator;
    Ref<Saw> saw;
    float time = 0.5f;

    void OnSlice();
    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

  private:
    Sequence Pulse();
};
