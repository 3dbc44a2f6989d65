#pragma once
// Queries against the colliders of the world, and trigger contacts reported
// when two colliders begin to touch during a physics step. A collider that
// moved is tested over the whole box it swept since the last step, so a fast
// mover cannot jump over a trigger.
//
// Shapes touching exactly at their surfaces count as touching everywhere:
// a ray reaches a surface lying exactly at its maximum distance, a sphere
// reaches a collider exactly one radius away, and two triggers whose bounds
// share a face are in contact. A tolerance of `kTouchTolerance` absorbs the
// rounding of transformed positions.
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/WorldSystem.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Collider;
class GameObject;

using LayerMask = std::uint32_t;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0;
};

class Physics final : public WorldSystem {
  public:
    Physics();
    // The named layers; index 0 is "Default". Unknown names get -1.
    static constexpr int LayerIndex(std::string_view name) { return Layers::Index(name); }
    static const std::string& LayerName(int index);
    // A compile-time constant for constant names, so masks can be built at
    // namespace scope.
    static constexpr LayerMask Mask(std::initializer_list<std::string_view> layerNames) {
        LayerMask mask = 0;
        for (const std::string_view name : layerNames)
            if (const int i = LayerIndex(name); i >= 0) mask |= LayerMask{1} << i;
        return mask;
    }
    static constexpr LayerMask kAllLayers = 0xffffffffu;
    static constexpr float kTouchTolerance = 1e-5f;

    // The first collider along the ray; a ray that starts inside a collider
    // hits it at distance 0. Colliders at the same distance go in the order
    // they were enabled.
    bool RayCast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 RaycastHit* hit = nullptr, bool hitTriggers = true) const;
    // Nearest first (distance from `center` to the shape, 0 inside it), so
    // "the first collider within r of a point" is the one at the point; equal
    // distances go in the order the colliders were enabled.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                         bool hitTriggers = true) const;
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask, bool hitTriggers = true) const;

    // Called by colliders as they are enabled and disabled.
    void Add(Collider& c);
    void Remove(Collider& c);
    bool IsRegistered(const Collider& c) const;
    std::size_t ColliderCount() const { return colliders_.size(); }

    // What the contact search carries from one step to the next: the
    // colliders in the order they were enabled (query ties and the order of
    // reports follow it), where each stood at the last step, and which pairs
    // touched then. A world put back to an earlier moment needs it back too,
    // or contacts would begin (or fail to) unlike in the unbroken run.
    struct Memory {
        struct Place {
            const Collider* collider = nullptr;
            Vec3 lastMin{0.0f}, lastMax{0.0f};
            bool hasLast = false;
        };
        std::vector<Place> colliders;
        std::vector<std::pair<std::uint32_t, std::uint32_t>>
            touching; // indices into colliders, smaller first
    };
    Memory Remember() const;
    // Puts a memory back. False, changing nothing, unless the registered
    // colliders are exactly those of `memory`. Every collider gets a new
    // serial, so this is for between steps only.
    bool Restore(const Memory& memory);

    // After the physics-step methods: finds the contacts that began during
    // this step and reports them to both sides' behaviours.
    void DetectTriggerContacts();
    void AfterPhysicsStep() override { DetectTriggerContacts(); }

  private:
    using Serial = std::uint64_t;
    using SerialPair = std::pair<Serial, Serial>;
    // The local placement of one object of a collider's chain (its own
    // object, then each ancestor) when its bounds were last worked out.
    struct Placement {
        const GameObject* object = nullptr;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    static constexpr std::size_t kKeptLevels = 4;
    struct Entry {
        Collider* collider;
        Serial serial; // never reused, so a pair outlives no collider
        Vec3 lastMin, lastMax;
        bool hasLast;
        // What lastMin and lastMax were worked out from: the same shape at
        // the same placements has the same bounds, which most colliders
        // (walls, floor) keep step after step. None kept: levels == 0.
        std::array<Placement, kKeptLevels> placedFrom{};
        std::size_t levels = 0;
        Vec3 shapeCenter{0.0f}, shapeSize{0.0f};
    };
    // One collider's volume for this step's contact search, at the same
    // index as its entry.
    struct Proxy {
        Vec3 min, max; // swept since the last step
        Vec3 sphereCenter;
        float sphereRadius; // > 0 when the volume is an unmoved sphere
        bool trigger;
        bool live; // enabled on an active object
    };
    // What the sweep needs of a proxy whose x range is still open, kept
    // together so the inner loop reads one small record.
    struct Open {
        float maxX, minY, maxY, minZ, maxZ;
        std::uint32_t proxy;
    };
    struct Contact {
        Collider* a;
        Serial serialA;
        Collider* b;
        Serial serialB;
    };

    bool Accepts(const Collider& c, LayerMask mask, bool hitTriggers) const;
    const Entry* FindEntry(Serial serial) const;
    bool StillRegistered(const Collider* c, Serial serial) const;
    void BuildProxies();
    static bool SamePlacement(const Entry& e);
    static void KeepPlacement(Entry& e);
    void SortSweepOrder();
    void SweepForTouchingPairs();
    void TestAgainstOpen(const Proxy& p, std::vector<Open>& open);
    void TestPair(const Proxy& a, const Proxy& b);
    std::vector<Contact> TakeBeganContacts();
    void ReportContact(const Contact& contact);

    std::vector<Entry> colliders_; // in the order they were enabled, hence by serial
    Serial nextSerial_ = 1;
    std::vector<SerialPair> touching_; // sorted pairs from the last step
    // Per-step scratch, kept to avoid allocating every step.
    std::vector<Proxy> proxies_;
    // Proxies by left edge. Kept from step to step, as colliders move little
    // between steps; rebuilt when colliders come or go.
    std::vector<std::uint32_t> sweepOrder_;
    bool sweepOrderValid_ = false;
    std::vector<Open> openTriggers_, openSolids_;
    std::vector<SerialPair> pairs_;
};
