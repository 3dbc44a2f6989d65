#pragma once
// Keeps the coupons held and places new ones on the board of a level.
#include "platform/Behaviour.h"
#include "platform/FieldVisitor.h"

class CouponsManager : public Behaviour {
public:
    TemplateRef couponPrefab;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

    static CouponsManager* Instance();
    static int Coupons();
    static void SetCoupons(int value);
    static float LastCoupon();
    static float Cooldown();
    // Called when a level's board has been built.
    static void TrySpawnCoupon();
    static void ResetStatics();

private:
    Sequence PlaceCoupon();
};
