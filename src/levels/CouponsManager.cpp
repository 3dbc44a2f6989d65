/*
 * Holds the coupon count in a per-world State that outlives scenes, while one lasting manager does
 * the placing. A level start leads to TrySpawnCoupon, which checks count and cooldown, then to
 * PlaceCoupon, which looks for an uncovered cell over as many frames as it takes. A coupon picked
 * up comes back through SetCoupons, which restarts the cooldown, tells the listeners and saves the
 * number that OnCreate reads.
 */
#include "levels/CouponsManager.h"

#include "board/Board.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Prefs.h"
#include "presentation/FloorCell.h"
#include "presentation/SoundManager.h"

#include <vector>

CouponsManager::State& CouponsManager::Of(World& world) {
    return world.System<State>();
}

void CouponsManager::Fields(FieldVisitor& v) {
    v.Field("couponPrefab", couponPrefab);
}

void CouponsManager::OnCreate() {
    State& s = Of(world());
    // A second manager removes itself before it adds a listener, so a level start makes one
    // attempt to place a coupon, not two.
    if (s.instance && s.instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    s.instance = Ref<CouponsManager>(this);
    world().KeepAcrossLoads(gameObject());
    if (Prefs::Of(world()).HasKey("coupons")) s.coupons = Prefs::Of(world()).GetInt("coupons", 0);
    // A coupon picked up on a watched board would pay for watching.
    world().System<Board>().onLevelStarted.AddListener(
        [this] {
            if (!world().System<Board>().watching) TrySpawnCoupon(world());
        },
        this);
}

void CouponsManager::OnDestroy() {
    world().System<Board>().onLevelStarted.RemoveListenersOf(this);
}

CouponsManager* CouponsManager::Instance(World& world) {
    return Of(world).instance.get();
}

int CouponsManager::Coupons(World& world) {
    return Of(world).coupons;
}

// Only gaining a coupon starts the s.cooldown; spending them does not.
void CouponsManager::SetCoupons(World& world, int value) {
    State& s = Of(world);
    if (value > s.coupons) {
        s.lastCoupon = Time::GameTime();
        SoundManager::PlaySound(world, SoundManager::Sound::PickUp);
    }
    s.coupons = value;
    s.onCouponsChanged.Raise();
    Prefs::Of(world).SetInt("coupons", value);
}

void CouponsManager::TrySpawnCoupon(World& world) {
    State& s = Of(world);
    CouponsManager* m = s.instance.get();
    if (!m || s.coupons > 2) return;
    // `lastCoupon` starts at 0, so the wait also covers the first 15 seconds of game time; after a
    // coupon gained at 40, a level has to start later than 55 to get one.
    if (Time::GameTime() - s.lastCoupon > s.cooldown) m->StartSequence(m->PlaceCoupon());
}

bool CouponsManager::IsFree(const GameObject& cell) {
    constexpr LayerMask covers = Physics::Mask({"Bricks", "Walls"});
    const Vec3 above = cell.Position() + Vec3(0, 0.5f, 0);
    return !cell.world().physics().CheckSphere(above, kCoverRadius, covers);
}

// Runs on the persistent manager, one attempt per frame, until a free cell
// is found or the level that held the cells is gone.
Sequence CouponsManager::PlaceCoupon() {
    std::vector<Ref<FloorCell>> cells;
    for (FloorCell* c : world().FindAll<FloorCell>())
        cells.emplace_back(c);
    co_await NextFrame();
    for (;;) {
        if (cells.empty()) co_return;
        const int pick = Random::Range(0, static_cast<int>(cells.size()));
        FloorCell* cell = cells[static_cast<std::size_t>(pick)].get();
        if (!cell) {
            // Dropping every dead reference before trying again means the loop either picks a live
            // cell or empties the list and ends.
            std::erase_if(cells, [](const Ref<FloorCell>& c) { return !c; });
            continue;
        }
        if (cell->gameObject().ActiveInHierarchy() && IsFree(cell->gameObject())) {
            if (!couponPrefab.empty())
                world().Instantiate(couponPrefab.name, cell->gameObject().Position(), Quat(1, 0, 0, 0));
            co_return;
        }
        // A covered cell stays in the list, since a brick may yet move off it.
        co_await NextFrame();
    }
}
