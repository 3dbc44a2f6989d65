#pragma once
// Keeps the coupons held and places new ones on free floor cells of a
// level. A coupon is placed only once a while has passed since the last one
// was gained, and never while three are held.
#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"

class CouponsManager : public Behaviour {
  public:
    static inline Ref<CouponsManager> instance;
    static inline int coupons = 0;
    // Game time of the last coupon gained.
    static inline float lastCoupon = 0;
    // Seconds after a coupon is gained before another is placed.
    static inline float cooldown = 15;

    TemplateRef couponPrefab;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

    static CouponsManager* Instance();
    static int Coupons();
    static void SetCoupons(int value);
    // Called when a level's board has been built.
    static void TrySpawnCoupon();
    static void ResetStatics();

    // How far from the point above a cell a brick or wall still covers it.
    static constexpr float kCoverRadius = 0.25f;

  private:
    Sequence PlaceCoupon();
    static bool IsFree(const GameObject& cell);
};
