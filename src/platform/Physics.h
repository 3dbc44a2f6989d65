#pragma once
// Queries against the colliders of the world, and trigger contacts reported
// when two colliders begin to touch during a physics step. A collider that
// moved is tested over the whole box it swept since the last step, so a fast
// mover cannot jump over a trigger.
#include "platform/Math.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Collider;

using LayerMask = std::uint32_t;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0;
};

class Physics {
public:
    Physics();
    // The named layers; index 0 is "Default". Unknown names get -1.
    static int LayerIndex(const std::string& name);
    static const std::string& LayerName(int index);
    static LayerMask Mask(std::initializer_list<const char*> layerNames);
    static constexpr LayerMask kAllLayers = 0xffffffffu;

    bool RayCast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit* hit = nullptr, bool hitTriggers = true) const;
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                         bool hitTriggers = true) const;
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask, bool hitTriggers = true) const;

    // Called by colliders as they are enabled and disabled.
    void Add(Collider& c);
    void Remove(Collider& c);
    std::size_t ColliderCount() const { return colliders_.size(); }

    // After the physics-step methods: finds the contacts that began during
    // this step and reports them to both sides' behaviours.
    void DetectTriggerContacts();

private:
    struct Entry {
        Collider* collider;
        Vec3 lastMin, lastMax;
        bool hasLast;
    };
    std::vector<Entry> colliders_;
    std::vector<std::pair<const Collider*, const Collider*>> touching_; // sorted pairs from the last step
};
