// Crystals and coupons: stored counters, the coupon cooldown, placement on
// a free floor cell, and collection by a brick.
#include "LevelsFixture.h"

#include "levels/Coupon.h"
#include "levels/CouponsManager.h"
#include "levels/MoneyManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Prefs.h"

#include <vector>

class CouponsTest : public LevelsFixture {
  protected:
    // The catalogue's managers, then the four-cell field as the level.
    void StartField(int coupons, float lastCoupon, double now) {
        StartCatalogue();
        CouponsManager::Of(engine.world()).coupons = coupons;
        CouponsManager::Of(engine.world()).lastCoupon = lastCoupon;
        ReloadField(now);
    }
    void ReloadField(double now) {
        ASSERT_TRUE(engine.world().LoadSceneNow("Coupon Field").empty());
        engine.RunFrames(1); // the tiles' start steps
        engine.time().gameTime = now;
        engine.time().fixedTime = now;
    }
    // Places a coupon as a level start does, with the third cell switched
    // off after the cells were collected; the coupon placed, if any.
    Coupon* Spawn(int maxFrames = 300) {
        CouponsManager::TrySpawnCoupon(engine.world());
        engine.world().FindByName("Cell 3")->SetActive(false);
        engine.RunUntil([this] { return !engine.world().FindAll<Coupon>().empty(); }, maxFrames);
        const auto coupons = engine.world().FindAll<Coupon>();
        return coupons.empty() ? nullptr : coupons.front();
    }
};

TEST_F(CouponsTest, CouponIsPlacedOnlyAfterTheCooldownAndBelowThree) {
    struct Case {
        const char* name;
        int coupons;
        float lastCoupon;
        double now;
        bool placed;
    };
    const std::vector<Case> cases = {
        {"first coupon once 15 s have passed since start", 0, 0, 16, true},
        {"too early after start", 0, 0, 10, false},
        {"12 s after a coupon was gained", 2, 100, 112, false},
        {"16 s after a coupon was gained", 2, 100, 116, true},
        {"three held", 3, 0, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.world().Clear();
        StartField(c.coupons, c.lastCoupon, c.now);
        EXPECT_EQ(Spawn(60) != nullptr, c.placed);
    }
}

TEST_F(CouponsTest, OnlyAFreeActiveCellIsChosen) {
    StartField(0, 0, 100);
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        engine.random().Seed(static_cast<std::uint64_t>(seed));
        ReloadField(100);
        const Coupon* coupon = Spawn();
        ASSERT_NE(coupon, nullptr);
        EXPECT_EQ(coupon->gameObject().Position(), Vec3(3, 0, 0));
    }
}

TEST_F(CouponsTest, PlacingStopsWhenTheLevelIsGone) {
    StartField(0, 0, 100);
    // Every cell covered: no attempt succeeds until the level is replaced.
    CouponsManager::TrySpawnCoupon(engine.world());
    for (const char* name : {"Cell 3", "Cell 4"})
        engine.world().FindByName(name)->SetActive(false);
    engine.RunFrames(20);
    ASSERT_TRUE(engine.world().LoadSceneNow("Classic 1").empty());
    engine.RunFrames(3);
    // The attempts held the old level's cells only: a new level with free
    // cells gets no coupon from them.
    ReloadField(100);
    engine.RunFrames(20);
    EXPECT_TRUE(engine.world().FindAll<Coupon>().empty());
}

TEST_F(CouponsTest, GainingACouponStartsTheCooldownAndSpendingDoesNot) {
    StartCatalogue();
    engine.time().gameTime = 40;
    CouponsManager::Of(engine.world()).coupons = 2;
    CouponsManager::SetCoupons(engine.world(), 1);
    EXPECT_EQ(CouponsManager::Of(engine.world()).lastCoupon, 0);
    EXPECT_EQ(prefs().GetInt("coupons", -1), 1);
    CouponsManager::Of(engine.world()).coupons = 2;
    CouponsManager::SetCoupons(engine.world(), 3);
    EXPECT_EQ(CouponsManager::Of(engine.world()).lastCoupon, 40);
    EXPECT_EQ(prefs().GetInt("coupons", -1), 3);
}

TEST_F(CouponsTest, StoredCountersAreReadBack) {
    prefs().SetInt("coupons", 2);
    StartCatalogue();
    EXPECT_EQ(CouponsManager::Coupons(engine.world()), 2);
    // Crystals are read on first use; writing 0 on a fresh install stores it.
    EXPECT_EQ(MoneyManager::Crystals(engine.world()), 0);
    EXPECT_FALSE(prefs().HasKey("crystals"));
    MoneyManager::SetCrystals(engine.world(), 0);
    EXPECT_TRUE(prefs().HasKey("crystals"));
    EXPECT_EQ(prefs().GetInt("crystals", -1), 0);
}

TEST_F(CouponsTest, ABrickCollectsACouponOnceAndItFliesAway) {
    StartField(0, 0, 100);
    Coupon* coupon = Spawn();
    ASSERT_NE(coupon, nullptr);
    GameObject& c = coupon->gameObject();
    GameObject* visual = c.Child(0);
    ASSERT_NE(visual, nullptr);
    engine.RunFrames(30);
    EXPECT_GE(visual->localPosition.y, 0.25f);
    EXPECT_LE(visual->localPosition.y, 0.75f);

    GameObject& brick = engine.world().CreateObject("Sliding Brick");
    brick.layer = Physics::LayerIndex("Bricks");
    brick.localPosition = Vec3(3, 0.5f, 3);
    brick.Add<BoxCollider>().size = Vec3(0.9f);
    engine.RunFrames(2);
    // It slides over the coupon's cell and on.
    for (float z = 3; z >= -3; z -= 0.5f) {
        brick.localPosition = Vec3(3, 0.5f, z);
        engine.RunFrames(1);
    }
    EXPECT_EQ(CouponsManager::Coupons(engine.world()), 1);
    EXPECT_EQ(prefs().GetInt("coupons"), 1);
    EXPECT_GT(CouponsManager::Of(engine.world()).lastCoupon, 100.0f)
        << "the cooldown starts when the coupon is gained";
    engine.RunFrames(120);
    EXPECT_FALSE(c.ActiveSelf());
    EXPECT_GE(c.Position().y, Coupon::kFlyAwayHeight);
    // Back over the spot: nothing more is gained.
    brick.localPosition = Vec3(3, 0.5f, 0);
    engine.RunFrames(3);
    EXPECT_EQ(CouponsManager::Coupons(engine.world()), 1);
}
