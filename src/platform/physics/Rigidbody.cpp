#include "platform/physics/Rigidbody.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

void Rigidbody::OnPhysicsStep() {
    if (isKinematic) return;
    // The world's own clock rather than the engine-wide one, so a world run
    // without an engine (tools, tests) steps by its own physics step.
    const float dt = world().time().fixedDeltaTime;
    if (!(dt > 0)) return;
    ApplyForces(dt);
    Integrate(dt);
    RestOnFloor();
}

void Rigidbody::ApplyForces(float dt) {
    if (useGravity) velocity.y += kGravity * dt;
    // Dividing rather than subtracting keeps any drag stable: the velocity
    // shrinks towards zero and never flips sign.
    if (drag > 0) velocity /= 1.0f + drag * dt;
    if (angularDrag > 0) angularVelocity /= 1.0f + angularDrag * dt;
}

void Rigidbody::Integrate(float dt) {
    GameObject& obj = gameObject();
    obj.SetPosition(obj.Position() + velocity * dt);
    const float speed = glm::length(angularVelocity);
    if (speed > 0) {
        const Quat turn = glm::angleAxis(speed * dt, angularVelocity / speed);
        obj.SetRotation(glm::normalize(turn * obj.Rotation()));
    }
}

void Rigidbody::RestOnFloor() {
    GameObject& obj = gameObject();
    Vec3 p = obj.Position();
    if (p.y > 0) return;
    if (p.y < 0) {
        p.y = 0;
        obj.SetPosition(p);
    }
    if (velocity.y < 0) velocity.y = 0;
}

void Rigidbody::Fields(FieldVisitor& v) {
    v.Field("isKinematic", isKinematic);
    v.Field("useGravity", useGravity);
    v.Field("mass", mass);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
}
