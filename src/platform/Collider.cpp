#include "platform/Collider.h"

#include "platform/FieldVisitor.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

Rigidbody* Collider::AttachedRigidbody() const { return gameObject().GetInParent<Rigidbody>(); }

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::OnEnable() { world().physics().Add(*this); }
void Collider::OnDisable() { world().physics().Remove(*this); }

void BoxCollider::WorldBounds(Vec3& min, Vec3& max) const {
    // The box's axes are the columns of the object's matrix (rotation times
    // scale), so the half extent along a world axis is the sum of the axes'
    // absolute components, each weighted by half the box's size.
    const Mat4 m = gameObject().LocalToWorld();
    const Vec3 c = Vec3(m * glm::vec4(center, 1.0f));
    Vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(Vec3(m[axis])) * (std::abs(size[axis]) * 0.5f);
    min = c - half;
    max = c + half;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size);
}

Vec3 SphereCollider::WorldCenter() const { return gameObject().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    const Vec3 s = glm::abs(gameObject().LossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

void SphereCollider::WorldBounds(Vec3& min, Vec3& max) const {
    const Vec3 c = WorldCenter();
    const Vec3 r(WorldRadius());
    min = c - r;
    max = c + r;
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius);
}
