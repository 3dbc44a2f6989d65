#pragma once
// Keeps the coupons held and places new ones on free floor cells of a
// level. A coupon is placed only once a while has passed since the last one
// was gained, and never while three are held.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class CouponsManager : public Behaviour {
  public:
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<CouponsManager> instance;
        int coupons = 0;
        // Game time of the last coupon gained.
        float lastCoupon = 0;
        // Seconds after a coupon is gained before another is placed.
        float cooldown = 15;
        // The number held has been set (the screens show it beside the crystals).
        Event<> onCouponsChanged;
    };
    static State& Of(World& world);

    TemplateRef couponPrefab;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

    static CouponsManager* Instance(World& world);
    static int Coupons(World& world);
    static void SetCoupons(World& world, int value);
    // Called when a level's board has been built.
    static void TrySpawnCoupon(World& world);

    // How far from the point above a cell a brick or wall still covers it.
    static constexpr float kCoverRadius = 0.25f;

  private:
    Sequence PlaceCoupon();
    static bool IsFree(const GameObject& cell);
};
