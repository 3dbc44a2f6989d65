// Less motion: what moves for show stands still, and each look still ends
// where it would have. The setting is the world's own, so a test turns it on
// as the settings panel does.
#include "platform/content/Material.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/storage/Prefs.h"
#include "platform/window/Display.h"
#include "platform/window/DisplayBackend.h"
#include "presentation/AccessSettings.h"
#include "presentation/DynamicFontsManager.h"
#include "presentation/FloorCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Each frame lasts a fixed 1/60 s, so a count of frames is also a length of time. The destructor
// clears the world in its body, while the engine member that owns it is still alive.
struct LessMotion : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    World& world() { return engine.world(); }
    ~LessMotion() override { world().Clear(); }
    // The layer and the collider are in place before the FloorCell is added, so the cell finds a
    // finished tile whenever it first looks.
    FloorCell& Tile() {
        GameObject& o = world().CreateObject("Floor Cell");
        o.layer = Physics::LayerIndex("Floor Cells");
        o.Add<BoxCollider>().size = Vec3(0.96f, 0.1f, 0.96f);
        return o.Add<FloorCell>();
    }
};

TEST_F(LessMotion, AFloorTileLiesTurnedOverAtOnceInsteadOfTurning) {
    const Quat upsideDown = kmath::FromEulerDegrees(Vec3(180, 0, 0));
    for (const bool less : {false, true}) {
        SCOPED_TRACE(less ? "less motion" : "full motion");
        AccessSettings::Of(world()).SetReducedMotion(less);
        FloorCell& cell = Tile();
        ASSERT_TRUE(cell.Flip(Vec3(1, 0, 0)));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped. The result is 1 for equal orientations. An unrotated tile is half a turn away
        // and gives cos 90° = 0, well under the 0.9 limit below.
        const float turned = std::abs(glm::dot(cell.gameObject().Rotation(), upsideDown));
        if (less) {
            EXPECT_NEAR(turned, 1.0f, 1e-5f) << "upside down before any frame";
        } else {
            EXPECT_LT(turned, 0.9f) << "still to turn";
        }
        // Ten frames are a sixth of a second, enough for the full-motion turn to end. With less
        // motion the same frames must leave the finished pose alone.
        engine.RunFrames(10);
        EXPECT_NEAR(std::abs(glm::dot(cell.gameObject().Rotation(), upsideDown)), 1.0f, 1e-5f)
            << "either way it ends upside down";
        EXPECT_FALSE(cell.Flip()) << "and flips only once";
        world().DestroyImmediate(cell.gameObject());
    }
}

TEST_F(LessMotion, TheTextOutlineHoldsStillInsteadOfPulsing) {
    // Both passes share the material, so the second starts from whatever the pulse last wrote.
    // Seeing 1 alone then means that the manager sets the resting value by the end of its first
    // frame.
    Material pulse;
    for (const bool less : {false, true}) {
        SCOPED_TRACE(less ? "less motion" : "full motion");
        AccessSettings::Of(world()).SetReducedMotion(less);
        GameObject& o = world().CreateObject("Fonts");
        o.Add<DynamicFontsManager>().dMat = &pulse;
        std::set<float> seen;
        for (int i = 0; i < 40; ++i) {
            engine.RunFrames(1);
            // The fallback of -1 puts a property that was not written into the set, which would
            // fail the check for exactly {1}.
            seen.insert(pulse.GetFloat("_UnderlayDilate", -1));
        }
        if (less)
            EXPECT_EQ(seen, std::set<float>{1.0f});
        else
            EXPECT_GT(seen.size(), 10u) << "the outline pulses";
        world().DestroyImmediate(o);
    }
}

// A window that passes on the desktop's wish for less motion.
struct CalmDesktop : DisplayBackend {
    void SetFullscreen(bool) override {}
    void SetSize(int, int) override {}
    Vec2i DisplayResolution() const override { return {540, 960}; }
    float PixelScale() const override { return 1; }
    bool PrefersReducedMotion() const override { return true; }
};

TEST(LessMotionDefault, TheDesktopsWishHoldsUntilThePlayerChooses) {
    // Here -1 means that nothing is stored. The desktop's wish then gives true, a stored 0
    // overrules it with false, and a stored 1 agrees with it, which is why the expected value is
    // simply stored != 0.
    for (const int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        Engine engine{EngineOptions{.contentRoot = "", .seed = 1}};
        CalmDesktop desktop;
        Display::Install(desktop, engine);
        if (stored >= 0) Prefs::Of(engine.world()).SetInt(AccessSettings::kReducedMotionKey, stored);
        EXPECT_EQ(AccessSettings::Of(engine.world()).ReducedMotion(), stored != 0);
        // The backend is handed over by reference and lives on this scope's stack, so it is taken
        // out before it goes. This also leaves the headless engine below without a window to ask.
        Display::Uninstall();
    }
    Engine headless{EngineOptions{.contentRoot = "", .seed = 1}};
    EXPECT_FALSE(AccessSettings::Of(headless.world()).ReducedMotion()) << "no window, no wish";
}

} // namespace
