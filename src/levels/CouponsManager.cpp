#include "levels/CouponsManager.h"

#include "board/Board.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Prefs.h"
#include "presentation/FloorCell.h"
#include "presentation/SoundManager.h"
#include "screens/UICanvas.h"

#include <vector>

void CouponsManager::Fields(FieldVisitor& v) {
    v.Field("couponPrefab", couponPrefab);
}

void CouponsManager::OnCreate() {
    if (instance && instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = Ref<CouponsManager>(this);
    world().KeepAcrossLoads(gameObject());
    if (Prefs::HasKey("coupons")) coupons = Prefs::GetInt("coupons", 0);
    world().System<Board>().onLevelStarted.AddListener([] { TrySpawnCoupon(); }, this);
}

void CouponsManager::OnDestroy() {
    world().System<Board>().onLevelStarted.RemoveListenersOf(this);
}

CouponsManager* CouponsManager::Instance() {
    return instance.get();
}

int CouponsManager::Coupons() {
    return coupons;
}

// Only gaining a coupon starts the cooldown; spending them does not.
void CouponsManager::SetCoupons(int value) {
    if (value > coupons) {
        lastCoupon = Time::GameTime();
        SoundManager::PlaySound(SoundManager::Sound::PickUp);
    }
    coupons = value;
    UICanvas::UpdateCrystalsCountText();
    Prefs::SetInt("coupons", value);
}

void CouponsManager::TrySpawnCoupon() {
    CouponsManager* m = instance.get();
    if (!m || coupons > 2) return;
    if (Time::GameTime() - lastCoupon > cooldown) m->StartSequence(m->PlaceCoupon());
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
            std::erase_if(cells, [](const Ref<FloorCell>& c) { return !c; });
            continue;
        }
        if (cell->gameObject().ActiveInHierarchy() && IsFree(cell->gameObject())) {
            if (!couponPrefab.empty())
                world().Instantiate(couponPrefab.name, cell->gameObject().Position(), Quat(1, 0, 0, 0));
            co_return;
        }
        co_await NextFrame();
    }
}

void CouponsManager::ResetStatics() {
    coupons = 0;
    lastCoupon = 0;
    cooldown = 15;
}
