#include "levels/CouponsManager.h"

namespace {
CouponsManager* sInstance = nullptr;
int sCoupons = 0;
} // namespace

void CouponsManager::Fields(FieldVisitor& v) { v.Field("couponPrefab", couponPrefab); }
void CouponsManager::OnCreate() { sInstance = this; }
void CouponsManager::OnDestroy() {
    if (sInstance == this) sInstance = nullptr;
}
CouponsManager* CouponsManager::Instance() { return sInstance; }
int CouponsManager::Coupons() { return sCoupons; }
void CouponsManager::SetCoupons(int value) { sCoupons = value; }
float CouponsManager::LastCoupon() { return 0; }
float CouponsManager::Cooldown() { return 15; }
void CouponsManager::TrySpawnCoupon() {}
void CouponsManager::ResetStatics() { sCoupons = 0; }
Sequence CouponsManager::PlaceCoupon() { co_return; }
