#pragma once
// Turns its object about an axis of its own at a steady speed, in step with
// physics.
#include "platform/core/Behaviour.h"

class ConstantRotation : public Behaviour {
  public:
    float speed = 0; // degrees per second
    Vec3 axis{0, 0, 1};

    void Fields(FieldVisitor& v) override;
    void OnPhysicsStep() override;
};
