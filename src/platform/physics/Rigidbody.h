#pragma once
// The small rigid body the decorations need: velocity and spin integrated
// each physics step, gravity, impulses, and a kinematic flag that leaves the
// object where game code puts it. It rests on the floor (y = 0), which it
// meets with the bottom of the object at its position.
#include "platform/core/Behaviour.h"

class Rigidbody : public Behaviour {
  public:
    static constexpr float kGravity = -9.81f;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    float drag = 0.5f;        // per second; slows velocity by 1 / (1 + drag dt) each step
    float angularDrag = 0.5f; // the same for the spin
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f}; // radians per second about world axes

    // A weightless or kinematic body takes no impulse.
    void AddImpulse(const Vec3& impulse) {
        if (!isKinematic && mass > 0) velocity += impulse / mass;
    }
    void AddTorqueImpulse(const Vec3& torque) {
        if (!isKinematic && mass > 0) angularVelocity += torque / mass;
    }
    void OnPhysicsStep() override;
    void Fields(FieldVisitor& v) override;

  private:
    void ApplyForces(float dt);
    void Integrate(float dt);
    void RestOnFloor();
};
