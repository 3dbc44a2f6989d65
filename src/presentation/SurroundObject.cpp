/*
 * Throws the decorations into the air or shifts them along z, over every one the world finds.
 */
#include "presentation/SurroundObject.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

void SurroundObject::OnCreate() {
    rb = Ref<Rigidbody>(gameObject().Get<Rigidbody>());
}

void SurroundObject::Push() {
    Rigidbody* body = rb.get();
    if (!body) return;
    // Physics moves a kinematic body by no impulse, so this comes first.
    body->isKinematic = false;
    body->AddImpulse(Vec3(Random::Range(-5.0f, 5.0f), 22.0f, Random::Range(-5.0f, 5.0f)));
    body->AddTorqueImpulse(Vec3(0.0f, static_cast<float>(Random::Range(-20, 20)), 0.0f));
}

void SurroundObject::PushObjects(World& world) {
    for (SurroundObject* s : world.FindAll<SurroundObject>())
        s->Push();
}

void SurroundObject::AddZOffset(World& world, float distance) {
    for (SurroundObject* s : world.FindAll<SurroundObject>()) {
        GameObject& o = s->gameObject();
        const Vec3 p = o.Position();
        // With distance 2, z 3 becomes 5 and z -3 becomes -5; z 0 counts as the negative side.
        o.SetPosition(p + Vec3(0, 0, p.z > 0 ? distance : -distance));
    }
}
