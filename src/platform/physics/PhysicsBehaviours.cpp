/*
 * Registers the two concrete collider classes and Rigidbody, each under its class name; the
 * abstract Collider base is left out.
 */
#include "platform/physics/PhysicsBehaviours.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void RegisterPhysicsBehaviours() {
    BehaviourRegistry::Add<BoxCollider>("BoxCollider");
    BehaviourRegistry::Add<SphereCollider>("SphereCollider");
    BehaviourRegistry::Add<Rigidbody>("Rigidbody");
}
