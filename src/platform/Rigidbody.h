#pragma once
// The small rigid body the decorations need: velocity and spin integrated
// each physics step, gravity, impulses, and a kinematic flag that leaves the
// object where game code puts it. It rests on the floor (y = 0).
#include "platform/Behaviour.h"

class Rigidbody : public Behaviour {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
    float drag = 0.5f;
    float angularDrag = 0.5f;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f}; // radians per second about world axes

    void AddImpulse(const Vec3& impulse) { if (!isKinematic) velocity += impulse / mass; }
    void AddTorqueImpulse(const Vec3& torque) { if (!isKinematic) angularVelocity += torque / mass; }
    void OnPhysicsStep() override;
    void Fields(FieldVisitor& v) override;
};
