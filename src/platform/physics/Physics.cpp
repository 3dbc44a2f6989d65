/*
 * Answers ray and sphere queries over the registered colliders, and once per physics step finds
 * the pairs that have begun to touch. Queries scan the whole list and work from each collider's
 * present transform, while the step works on proxies, volumes built once from the entries. Control
 * in a step runs from building proxies, through a sweep along x that collects touching pairs, to a
 * comparison with the last step's pairs, and ends in callbacks for the new ones. Pairs are kept as
 * serials rather than pointers, and much of the code relies on the entry list staying in ascending
 * serial order.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr float kTol = Physics::kTouchTolerance;

// Clamping leaves a point inside the box unchanged, so its distance is 0. For a box from 0 to 1 on
// each axis, the point (3, 0.5, 0.5) clamps to (1, 0.5, 0.5) and lies 2 away.
float DistanceToBox(const Vec3& p, const Vec3& min, const Vec3& max) {
    const Vec3 nearest = glm::clamp(p, min, max);
    return glm::length(p - nearest);
}

float DistanceToSphere(const Vec3& p, const Vec3& center, float radius) {
    return std::max(0.0f, glm::length(p - center) - radius);
}

// Slab test; `dir` is a unit vector. A ray starting inside the box hits it
// at distance 0, and one running along a face stays inside that slab.
bool RayHitsBox(const Vec3& origin, const Vec3& dir, const Vec3& min, const Vec3& max, float& t) {
    // Starting at 0 rather than minus infinity gives a start inside the box distance 0, and
    // rejects a box wholly behind the origin, whose leave is negative.
    float enter = 0;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Dividing by a zero component would give infinities, or NaN for an origin exactly on a
        // face, so a parallel axis is decided by position alone.
        if (dir[axis] == 0) {
            if (origin[axis] < min[axis] - kTol || origin[axis] > max[axis] + kTol) return false;
            continue;
        }
        float t0 = (min[axis] - origin[axis]) / dir[axis];
        float t1 = (max[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // The ray is inside the box only while it is inside all three slabs. If x spans distances
        // 2 to 4 and y spans 5 to 6, enter becomes 5 and leave 4, so it misses.
        if (enter > leave + kTol) return false;
    }
    t = enter;
    return true;
}

bool RayHitsSphere(const Vec3& origin, const Vec3& dir, const Vec3& center, float radius, float& t) {
    const Vec3 oc = origin - center;
    // Solves t*t + 2*b*t + c = 0 for a unit direction. From (-3, 0, 0) along +x to a unit sphere
    // at the origin, c is 8, b is -3 and disc is 1, so the near root is 3 - 1 = 2.
    const float c = glm::dot(oc, oc) - radius * radius;
    // Not above zero means the origin is inside the sphere or on its surface, so the hit is at
    // distance 0 whichever way the ray points.
    if (c <= 0) {
        t = 0;
        return true;
    }
    const float b = glm::dot(oc, dir);
    const float disc = b * b - c;
    if (b > 0 || disc < 0) return false; // pointing away, or passing beside it
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

float DistanceToCollider(const Vec3& p, const Collider& c) {
    if (c.shape() == Collider::Shape::Sphere) {
        const auto& s = static_cast<const SphereCollider&>(c);
        return DistanceToSphere(p, s.WorldCenter(), s.WorldRadius());
    }
    Vec3 min, max;
    c.WorldBounds(min, max);
    return DistanceToBox(p, min, max);
}

bool RayHitsCollider(const Vec3& origin, const Vec3& dir, const Collider& c, float& t) {
    if (c.shape() == Collider::Shape::Sphere) {
        const auto& s = static_cast<const SphereCollider&>(c);
        return RayHitsSphere(origin, dir, s.WorldCenter(), s.WorldRadius(), t);
    }
    Vec3 min, max;
    c.WorldBounds(min, max);
    return RayHitsBox(origin, dir, min, max, t);
}

bool BoxesTouch(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
    for (int axis = 0; axis < 3; ++axis)
        if (aMin[axis] > bMax[axis] + kTol || bMin[axis] > aMax[axis] + kTol) return false;
    return true;
}

} // namespace

Physics::Physics() = default;

const std::string& Physics::LayerName(int index) {
    return Layers::Name(index);
}

bool Physics::Accepts(const Collider& c, LayerMask mask, bool hitTriggers) const {
    const int layer = c.layer();
    // The range test comes before the shift because shifting a 32-bit mask by a negative count or
    // by 32 or more is undefined.
    if (layer < 0 || layer > 31 || !(mask & (LayerMask{1} << layer))) return false;
    if (c.isTrigger && !hitTriggers) return false;
    return c.IsActiveAndEnabled() && !c.IsDestroyed();
}

bool Physics::RayCast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit* hit, bool hitTriggers) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with a zero direction and a
    // negative distance.
    if (!(length > 0) || !(maxDistance >= 0)) return false;
    // With a unit direction the hit's t is a distance in world units, comparable with maxDistance
    // however long the caller's vector was.
    const Vec3 dir = direction / length;
    Collider* best = nullptr;
    float bestT = 0;
    for (const Entry& e : colliders_) {
        if (!Accepts(*e.collider, mask, hitTriggers)) continue;
        float t = 0;
        if (!RayHitsCollider(origin, dir, *e.collider, t) || t > maxDistance + kTol) continue;
        // The strict comparison lets the earlier entry win a tie, which gives the order of
        // enabling. The caller's hit is written only when something was found.
        if (!best || t < bestT) {
            best = e.collider;
            bestT = t;
        }
    }
    if (best && hit) *hit = RaycastHit{best, origin + dir * bestT, bestT};
    return best != nullptr;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              bool hitTriggers) const {
    std::vector<std::pair<float, Collider*>> found;
    if (radius >= 0)
        for (const Entry& e : colliders_) {
            if (!Accepts(*e.collider, mask, hitTriggers)) continue;
            const float d = DistanceToCollider(center, *e.collider);
            if (d <= radius + kTol) found.emplace_back(d, e.collider);
        }
    // Entries were visited in the order they were enabled, and only a stable sort keeps that order
    // among equal distances.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const auto& f : found)
        out.push_back(f.second);
    return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, LayerMask mask, bool hitTriggers) const {
    if (!(radius >= 0)) return false;
    return std::any_of(colliders_.begin(), colliders_.end(), [&](const Entry& e) {
        return Accepts(*e.collider, mask, hitTriggers) &&
               DistanceToCollider(center, *e.collider) <= radius + kTol;
    });
}

void Physics::Add(Collider& c) {
    // A second registration is ignored, so a collider keeps its first serial and has one entry at
    // most.
    if (IsRegistered(c)) return;
    // Appending with a rising serial keeps the list sorted, which the binary search in FindEntry
    // needs. The false flag means no earlier bounds, so the first step does not sweep from the
    // zero vectors.
    colliders_.push_back(Entry{&c, nextSerial_++, Vec3(0.0f), Vec3(0.0f), false});
    sweepOrderValid_ = false;
}

void Physics::Remove(Collider& c) {
    // Erasing keeps the remaining entries in serial order. Pairs in touching_ may still name the
    // departed serial; a collider that is added again gets a new one, so its contacts count as
    // new.
    if (std::erase_if(colliders_, [&](const Entry& e) { return e.collider == &c; }) > 0)
        sweepOrderValid_ = false;
}

bool Physics::IsRegistered(const Collider& c) const {
    return std::any_of(colliders_.begin(), colliders_.end(),
                       [&](const Entry& e) { return e.collider == &c; });
}

// Null when the serial has left. The pointer goes into colliders_, so it holds only until an entry
// is added or removed.
const Physics::Entry* Physics::FindEntry(Serial serial) const {
    const auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial,
                                     [](const Entry& e, Serial s) { return e.serial < s; });
    return it != colliders_.end() && it->serial == serial ? &*it : nullptr;
}

bool Physics::StillRegistered(const Collider* c, Serial serial) const {
    // Looked up by serial before the pointer is touched: the collider may
    // have been destroyed by an earlier callback.
    const Entry* e = FindEntry(serial);
    return e && e->collider == c && c->IsActiveAndEnabled();
}

Physics::Memory Physics::Remember() const {
    Memory m;
    m.colliders.reserve(colliders_.size());
    for (const Entry& e : colliders_)
        m.colliders.push_back({e.collider, e.lastMin, e.lastMax, e.hasLast});
    // Entries are in serial order, so a serial's index is found by search;
    // a pair whose collider has left since can never touch again and goes.
    const auto indexOf = [this](Serial s) -> std::int64_t {
        const Entry* e = FindEntry(s);
        return e ? e - colliders_.data() : -1;
    };
    for (const auto& [a, b] : touching_) {
        const std::int64_t ia = indexOf(a), ib = indexOf(b);
        if (ia >= 0 && ib >= 0)
            m.touching.emplace_back(static_cast<std::uint32_t>(ia), static_cast<std::uint32_t>(ib));
    }
    return m;
}

bool Physics::Restore(const Memory& memory) {
    // Each check comes before the first write, so a refusal leaves the present state whole.
    if (memory.colliders.size() != colliders_.size()) return false;
    std::vector<const Collider*> registered, wanted;
    for (const Entry& e : colliders_)
        registered.push_back(e.collider);
    for (const Memory::Place& p : memory.colliders)
        wanted.push_back(p.collider);
    // Both lists are sorted by address to compare membership alone; the order may differ, since
    // restoring that order is part of the job.
    std::sort(registered.begin(), registered.end());
    std::sort(wanted.begin(), wanted.end());
    if (registered != wanted) return false;
    for (const auto& [a, b] : memory.touching)
        if (a >= memory.colliders.size() || b >= memory.colliders.size()) return false;
    std::vector<Entry> entries;
    entries.reserve(memory.colliders.size());
    // New serials are handed out in the remembered order, so the list is again sorted by serial.
    // The kept placements start empty, so the next step works the bounds out afresh, yet still
    // sweeps from the remembered ones.
    for (const Memory::Place& p : memory.colliders)
        entries.push_back(
            Entry{const_cast<Collider*>(p.collider), nextSerial_++, p.lastMin, p.lastMax, p.hasLast});
    colliders_ = std::move(entries);
    touching_.clear();
    for (const auto& [a, b] : memory.touching) {
        const Serial sa = colliders_[a].serial, sb = colliders_[b].serial;
        touching_.emplace_back(std::min(sa, sb), std::max(sa, sb));
    }
    // TakeBeganContacts runs a set difference over this list, which requires it sorted.
    std::sort(touching_.begin(), touching_.end());
    sweepOrderValid_ = false;
    return true;
}

void Physics::DetectTriggerContacts() {
    BuildProxies();
    SweepForTouchingPairs();
    // The contacts are settled before any callback runs; the callbacks may
    // add, remove or move colliders freely.
    const std::vector<Contact> began = TakeBeganContacts();
    for (const Contact& contact : began)
        ReportContact(contact);
}

namespace {
// The size of a collider's shape as kept with its bounds: a box's size, a sphere's radius.
Vec3 ShapeSize(const Collider& c) {
    if (c.shape() == Collider::Shape::Sphere) return Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
    return static_cast<const BoxCollider&>(c).size;
}
} // namespace

bool Physics::SamePlacement(const Entry& e) {
    if (e.levels == 0) return false;
    const Collider& c = *e.collider;
    // The unscaled shape is enough here, because a change of scale shows up in the placements
    // compared below.
    if (c.center != e.shapeCenter || ShapeSize(c) != e.shapeSize) return false;
    const GameObject* o = &c.gameObject();
    for (std::size_t i = 0; i < e.levels; ++i, o = o->Parent()) {
        const Placement& p = e.placedFrom[i];
        if (o != p.object || o->localPosition != p.position || o->localRotation != p.rotation ||
            o->localScale != p.scale)
            return false;
    }
    // The chain must end where the kept one did; otherwise the topmost object has gained a parent
    // that moves the bounds.
    return o == nullptr;
}

void Physics::KeepPlacement(Entry& e) {
    const Collider& c = *e.collider;
    // Cleared first so that an early return leaves the entry marked as having nothing kept. An
    // object with three ancestors fits the four levels; one with four does not.
    e.levels = 0;
    std::size_t n = 0;
    for (const GameObject* o = &c.gameObject(); o; o = o->Parent(), ++n) {
        if (n == kKeptLevels) return; // too deep to keep: worked out every step
        e.placedFrom[n] = {o, o->localPosition, o->localRotation, o->localScale};
    }
    e.levels = n;
    e.shapeCenter = c.center;
    e.shapeSize = ShapeSize(c);
}

void Physics::BuildProxies() {
    proxies_.resize(colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Entry& e = colliders_[i];
        const Collider& c = *e.collider;
        Proxy& p = proxies_[i];
        p.live = c.IsActiveAndEnabled() && !c.IsDestroyed();
        if (!p.live) continue;
        Vec3 nowMin, nowMax;
        if (e.hasLast && SamePlacement(e)) {
            nowMin = e.lastMin, nowMax = e.lastMax;
        } else {
            c.WorldBounds(nowMin, nowMax);
            KeepPlacement(e);
        }
        // A moved collider gets the box around its old and new bounds: going from x 0..1 to 5..6
        // gives 0..6. The last bounds are overwritten only after this, or the sweep would be lost.
        const bool moved = e.hasLast && (nowMin != e.lastMin || nowMax != e.lastMax);
        p.min = moved ? glm::min(nowMin, e.lastMin) : nowMin;
        p.max = moved ? glm::max(nowMax, e.lastMax) : nowMax;
        p.sphereRadius = 0;
        // A sphere that moved keeps radius 0 here, so TestPair treats its swept volume as a box.
        if (c.shape() == Collider::Shape::Sphere && !moved) {
            const auto& s = static_cast<const SphereCollider&>(c);
            p.sphereCenter = s.WorldCenter();
            p.sphereRadius = s.WorldRadius();
        }
        p.trigger = c.isTrigger;
        e.lastMin = nowMin;
        e.lastMax = nowMax;
        e.hasLast = true;
    }
}

void Physics::SortSweepOrder() {
    const auto leftOf = [this](std::uint32_t a, std::uint32_t b) {
        return proxies_[a].min.x < proxies_[b].min.x;
    };
    if (!sweepOrderValid_ || sweepOrder_.size() != proxies_.size()) {
        sweepOrder_.resize(proxies_.size());
        for (std::size_t i = 0; i < sweepOrder_.size(); ++i)
            sweepOrder_[i] = static_cast<std::uint32_t>(i);
        std::sort(sweepOrder_.begin(), sweepOrder_.end(), leftOf);
        sweepOrderValid_ = true;
        return;
    }
    // Last step's order is nearly right: an insertion sort fixes it in
    // about one pass.
    for (std::size_t i = 1; i < sweepOrder_.size(); ++i) {
        // Shifts only past proxies strictly further right, so those with equal edges keep their
        // places and an already sorted list costs one comparison each.
        const std::uint32_t v = sweepOrder_[i];
        std::size_t j = i;
        for (; j > 0 && leftOf(v, sweepOrder_[j - 1]); --j)
            sweepOrder_[j] = sweepOrder_[j - 1];
        sweepOrder_[j] = v;
    }
}

void Physics::SweepForTouchingPairs() {
    // Sort and sweep along x. Only pairs with a trigger matter, so solids are
    // never tested against solids: a trigger meets both lists, a solid only
    // the triggers.
    pairs_.clear();
    SortSweepOrder();
    openTriggers_.clear();
    openSolids_.clear();
    for (const std::uint32_t i : sweepOrder_) {
        const Proxy& p = proxies_[i];
        if (!p.live) continue;
        TestAgainstOpen(p, openTriggers_);
        if (p.trigger) TestAgainstOpen(p, openSolids_);
        // Opened only after its own tests, so a proxy never meets itself and each pair is tried
        // once, when the later of the two arrives.
        const Open open{p.max.x, p.min.y, p.max.y, p.min.z, p.max.z, i};
        (p.trigger ? openTriggers_ : openSolids_).push_back(open);
    }
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

void Physics::TestAgainstOpen(const Proxy& p, std::vector<Open>& open) {
    // Proxies come in order of their left edge, so one whose right edge lies
    // behind this left edge can meet none of the rest: it leaves the list
    // when it is next looked at. The ones that stay overlap p along x.
    for (std::size_t k = 0; k < open.size();) {
        const Open& q = open[k];
        if (q.maxX + kTol < p.min.x) {
            // The last record fills the gap and k stays put, so the record moved in is examined
            // next. The order of the open list does not matter.
            open[k] = open.back();
            open.pop_back();
            continue;
        }
        if (q.minY <= p.max.y + kTol && p.min.y <= q.maxY + kTol && q.minZ <= p.max.z + kTol &&
            p.min.z <= q.maxZ + kTol)
            TestPair(p, proxies_[q.proxy]);
        ++k;
    }
}

void Physics::TestPair(const Proxy& a, const Proxy& b) {
    if (!BoxesTouch(a.min, a.max, b.min, b.max)) return;
    // The index is recovered from the proxy's address, so both arguments must be elements of
    // proxies_ itself, not copies.
    const Entry& ea = colliders_[static_cast<std::size_t>(&a - proxies_.data())];
    const Entry& eb = colliders_[static_cast<std::size_t>(&b - proxies_.data())];
    // Two shapes of one object always overlap; that is no contact.
    if (&ea.collider->gameObject() == &eb.collider->gameObject()) return;
    if (a.sphereRadius > 0 && b.sphereRadius > 0) {
        if (glm::length(a.sphereCenter - b.sphereCenter) > a.sphereRadius + b.sphereRadius + kTol) return;
    } else if (a.sphereRadius > 0) {
        if (DistanceToBox(a.sphereCenter, b.min, b.max) > a.sphereRadius + kTol) return;
    } else if (b.sphereRadius > 0) {
        if (DistanceToBox(b.sphereCenter, a.min, a.max) > b.sphereRadius + kTol) return;
    }
    // Smaller serial first, so a pair looks the same from step to step whichever side the sweep
    // reached first.
    pairs_.emplace_back(std::min(ea.serial, eb.serial), std::max(ea.serial, eb.serial));
}

std::vector<Physics::Contact> Physics::TakeBeganContacts() {
    std::vector<SerialPair> began;
    // Keeps the pairs that touch now and did not before: with (1,2) and (1,5) now and (1,2)
    // earlier, only (1,5) began.
    std::set_difference(pairs_.begin(), pairs_.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(began));
    touching_.swap(pairs_);
    std::vector<Contact> contacts;
    contacts.reserve(began.size());
    // The lookups cannot fail, since no collider comes or goes between building the proxies and
    // this point. That is why it must run before the callbacks.
    for (const auto& [first, second] : began)
        contacts.push_back(Contact{FindEntry(first)->collider, first, FindEntry(second)->collider, second});
    return contacts;
}

void Physics::ReportContact(const Contact& contact) {
    const auto tellSide = [&](Collider* self, Collider* other) {
        // Index loop, and both sides re-checked before every call: a callback
        // may add behaviours, disable either collider or destroy either object.
        for (std::size_t i = 0;; ++i) {
            if (!StillRegistered(contact.a, contact.serialA) || !StillRegistered(contact.b, contact.serialB))
                return false;
            // Fetched anew each round, because a callback that adds behaviours may change the
            // list.
            const auto& behaviours = self->gameObject().Behaviours();
            if (i >= behaviours.size()) return true;
            Behaviour& b = *behaviours[i];
            if (b.IsActiveAndEnabled() && !b.IsDestroyed()) b.OnTriggerContact(*other);
        }
    };
    // The second side is told only if both colliders were still registered and enabled when the
    // first side finished.
    if (tellSide(contact.a, contact.b)) tellSide(contact.b, contact.a);
}
