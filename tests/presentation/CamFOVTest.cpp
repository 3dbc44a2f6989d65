#include "presentation/CamFOV.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Framing : ::testing::Test {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CamFOV* fov = nullptr;

    // A camera at the level template's place: south of the board, looking down at it.
    void Make(Vec2 minFov, int width, int height, Vec3 position = {0, 13, -8}, Vec3 euler = {58, 0, 0}) {
        engine.screen().width = width;
        engine.screen().height = height;
        cameraObject = &engine.world().CreateObject("Main Camera");
        cameraObject->localPosition = position;
        cameraObject->localRotation = kmath::FromEulerDegrees(euler);
        camera = &cameraObject->Add<Camera>();
        fov = &cameraObject->Add<CamFOV>();
        fov->SetMinFov(minFov);
    }

    // Where the ray through a corner of the minimum frustum meets the ground:
    // the corner the framing promises to keep beyond the play zone.
    Vec3 Ground(bool top, Vec2 minFov) const {
        const Quat r = cameraObject->Rotation();
        const float side = std::tan(glm::radians(minFov.x / 2)), rise = std::tan(glm::radians(minFov.y / 2));
        const Vec3 d = r * Vec3(side, top ? rise : -rise, 1);
        const Vec3 o = cameraObject->Position();
        return o + d * (-o.y / d.y);
    }
};

TEST(CamFOVFormula, VerticalAngleForAHorizontalOne) {
    struct Case {
        float h, aspect, expected;
    };
    for (const Case& c : {Case{60, 0.5f, 98.21f}, Case{60, 2.0f, 32.20f}, Case{90, 1.0f, 90.0f},
                          Case{50, 9.0f / 16.0f, 79.32f}})
        EXPECT_NEAR(CamFOV::CalcVerticalFOV(c.h, c.aspect), c.expected, 0.01f) << c.h << " at " << c.aspect;
}

TEST_F(Framing, PortraitCoversTheHorizontalMinimum) {
    Make({60, 70}, 540, 1080);
    EXPECT_NEAR(camera->fieldOfView, 98.21f, 0.01f);
}

TEST_F(Framing, LandscapeFallsBackToTheVerticalMinimum) {
    Make({60, 70}, 2000, 1000);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
}

TEST_F(Framing, ANewAspectIsPickedUpOnTheNextFrame) {
    Make({60, 70}, 540, 1080);
    engine.screen().width = 2000;
    engine.screen().height = 1000;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
    EXPECT_FLOAT_EQ(fov->lastAspect, 2.0f);
}

TEST_F(Framing, BacksAwayInHalfStepsUntilTheZoneIsInside) {
    Make({50, 60}, 1080, 1920);
    const Vec3 start = cameraObject->Position();
    const Vec3 forward = cameraObject->Forward();
    const Vec2 bounds(8, 10); // a 13 x 17 board plus the margin
    fov->UpdateFOVArea(bounds);
    const Vec3 moved = cameraObject->Position() - start;
    const float steps = -glm::dot(moved, forward) / 0.5f;
    EXPECT_GT(steps, 0.5f);
    EXPECT_NEAR(steps, std::round(steps), 1e-3f) << "whole half-unit steps only";
    EXPECT_LT(glm::length(moved + forward * (steps * 0.5f)), 1e-3f) << "only along the view axis";
    // The far right corner lies beyond the far edge, the near right corner
    // before the near edge and beyond the side.
    const Vec2 minFov(50, 60);
    EXPECT_GE(Ground(true, minFov).z, bounds.y);
    EXPECT_LE(Ground(false, minFov).z, -bounds.y);
    EXPECT_GE(Ground(false, minFov).x, bounds.x);
    // Half a step closer would not do.
    cameraObject->SetPosition(cameraObject->Position() + forward * 0.5f);
    const bool stillFits = Ground(true, minFov).z >= bounds.y && Ground(false, minFov).z <= -bounds.y &&
                           Ground(false, minFov).x >= bounds.x;
    EXPECT_FALSE(stillFits);
}

// The promise a player sees: every corner of the play zone, margin included,
// lands inside the picture, whatever the screen's shape.
TEST_F(Framing, TheWholeZoneOfAWideBoardIsInThePicture) {
    struct Case {
        int width, height;
    };
    const Vec2 bounds(6, 6); // a 9 x 9 board: half of it plus the margin of two cells
    for (const Case& c : {Case{540, 960}, Case{1080, 2340}, Case{1920, 1080}}) {
        Make({50, 60}, c.width, c.height);
        fov->UpdateFOVArea(bounds);
        for (const Vec3 corner : {Vec3(-bounds.x, 0, -bounds.y), Vec3(bounds.x, 0, -bounds.y),
                                  Vec3(-bounds.x, 0, bounds.y), Vec3(bounds.x, 0, bounds.y)}) {
            const Vec2 p =
                camera->WorldToScreen(corner, static_cast<float>(c.width), static_cast<float>(c.height));
            EXPECT_GE(p.x, 0) << c.width << "x" << c.height << " corner " << corner.x << "," << corner.z;
            EXPECT_LE(p.x, c.width) << c.width << "x" << c.height << " corner " << corner.x << ","
                                    << corner.z;
            EXPECT_GE(p.y, 0) << c.width << "x" << c.height << " corner " << corner.x << "," << corner.z;
            EXPECT_LE(p.y, c.height) << c.width << "x" << c.height << " corner " << corner.x << ","
                                     << corner.z;
        }
        engine.world().DestroyImmediate(*cameraObject);
    }
}

TEST_F(Framing, AZoneAlreadyInViewLeavesTheCameraWhereItIs) {
    Make({50, 60}, 1080, 1920, {0, 40, -25});
    const Vec3 start = cameraObject->Position();
    fov->UpdateFOVArea({2, 2});
    EXPECT_EQ(cameraObject->Position(), start);
}

TEST_F(Framing, ACornerRayAboveTheHorizonStopsTheLoops) {
    // Looking up: neither corner ray meets the ground.
    Make({50, 60}, 1080, 1920, {0, 5, -8}, {-40, 0, 0});
    const Vec3 start = cameraObject->Position();
    fov->UpdateFOVArea({6, 7});
    EXPECT_EQ(cameraObject->Position(), start);
}

} // namespace
