/*
 * Keeps the object tree, its cached active state and its transforms. Only local position, rotation
 * and scale are stored; world values are worked out through the parents on each call. SetActive
 * and SetParent both note the old active state, refresh the cached flags of the whole subtree,
 * then let PropagateActivation run the behaviours' steps through the world.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

#include <algorithm>

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(world) {}
GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so the parent must be refreshed before its children.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (GameObject* c : children_)
        c->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    PropagateActivation(wasActive);
}

void GameObject::PropagateActivation(bool wasActive) {
    const bool isActive = ActiveInHierarchy();
    if (wasActive == isActive || destroyed_) return;
    // Parents first on activation, children first on deactivation, so a
    // behaviour never sees an active child under an inactive parent.
    if (isActive) {
        // Indexed because a step may add a behaviour, and growing the vector would invalidate
        // iterators.
        for (std::size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour& b = *behaviours_[i];
            // Creation runs for disabled behaviours too; only the enable step depends on the flag.
            world_.RunCreation(b);
            if (b.enabled_) world_.RunEnable(b);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* c = children_[i];
        // A child switched off itself was inactive before and stays so, whatever its parents do.
        if (!c->activeSelf_) continue;
        c->PropagateActivation(wasActive);
    }
    if (!isActive)
        for (auto& b : behaviours_)
            world_.RunDisable(*b);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    // Refusing itself or a descendant as parent keeps the tree free of cycles, which would make
    // the upward walks endless.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    const bool wasActive = ActiveInHierarchy();
    // World values must be read before relinking, since they depend on the old parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    RefreshActiveInHierarchy();
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        // Divides per axis: world scale 6 under a parent scale of 2 gives local 3. A zero parent
        // axis gives 0 instead of dividing by zero.
        localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // Runs last so that enable and disable steps see the new parent and final transform.
    PropagateActivation(wasActive);
}

Mat4 GameObject::LocalToWorld() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1.0f), localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 GameObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(const Vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    localPosition = Vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.0f));
}

Quat GameObject::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation : localRotation;
}

void GameObject::SetRotation(const Quat& world) {
    localRotation = parent_ ? glm::inverse(parent_->Rotation()) * world : world;
}

Vec3 GameObject::LossyScale() const {
    // Multiplies axis by axis and ignores rotation, so skew from a rotated child under uneven
    // scale is not represented.
    return parent_ ? parent_->LossyScale() * localScale : localScale;
}

Vec3 GameObject::TransformPoint(const Vec3& local) const {
    return Vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Behaviour& GameObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    // Set before Register, because the behaviour reaches its world through this pointer.
    b.gameObject_ = this;
    behaviours_.push_back(std::move(behaviour));
    world_.Register(b);
    return b;
}

bool GameObject::IsKeptAcrossLoads() const {
    const GameObject* root = this;
    while (root->parent_)
        root = root->parent_;
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    return root->persistent_;
}
