#include "platform/physics/Collider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace {

// The object's world matrix as a 3 x 3 part and an origin: the same
// composition as GameObject::LocalToWorld, without its 4 x 4 products, which
// would be most of the cost of a physics step.
struct Affine {
    glm::mat3 linear;
    Vec3 origin;
    Vec3 Apply(const Vec3& p) const { return linear * p + origin; }
};

Affine WorldAffine(const GameObject& obj) {
    glm::mat3 local = glm::mat3_cast(obj.localRotation);
    local[0] *= obj.localScale.x;
    local[1] *= obj.localScale.y;
    local[2] *= obj.localScale.z;
    const GameObject* parent = obj.Parent();
    if (!parent) return {local, obj.localPosition};
    const Affine p = WorldAffine(*parent);
    return {p.linear * local, p.Apply(obj.localPosition)};
}

} // namespace

Rigidbody* Collider::AttachedRigidbody() const {
    return gameObject().GetInParent<Rigidbody>();
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::OnEnable() {
    world().physics().Add(*this);
}
void Collider::OnDisable() {
    world().physics().Remove(*this);
}

void BoxCollider::WorldBounds(Vec3& min, Vec3& max) const {
    // The box's axes are the columns of the object's matrix (rotation times
    // scale), so the half extent along a world axis is the sum of the axes'
    // absolute components, each weighted by half the box's size.
    const Affine m = WorldAffine(gameObject());
    const Vec3 c = m.Apply(center);
    const Vec3 half = glm::abs(m.linear[0]) * (std::abs(size.x) * 0.5f) +
                      glm::abs(m.linear[1]) * (std::abs(size.y) * 0.5f) +
                      glm::abs(m.linear[2]) * (std::abs(size.z) * 0.5f);
    min = c - half;
    max = c + half;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size);
}

Vec3 SphereCollider::WorldCenter() const {
    return WorldAffine(gameObject()).Apply(center);
}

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
