/*
 * Checks floor tiles that flip, walls that rise and particle effects by stepping an engine frame
 * by frame. Objects are built in code in a fresh world for each test, and frames last 1/60 second,
 * so angles and heights can be worked out exactly per frame. The static calls on walls, tiles and
 * hole particles take a world and act on what was created in it before the call.
 */
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/AnimatedWall.h"
#include "presentation/FinishHoleParticles.h"
#include "presentation/FloorCell.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Scene : ::testing::Test {
    // The frame counts and angles expected below depend on this frame time of 1/60 second.
    Engine engine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    World& world() { return engine.world(); }
    ~Scene() override { world().Clear(); }

    FloorCell& Tile(Vec3 at) {
        GameObject& o = world().CreateObject("Floor Cell");
        o.layer = Physics::LayerIndex("Floor Cells");
        o.localPosition = at;
        auto& box = o.Add<BoxCollider>();
        // At 0.96 wide, tiles placed one unit apart leave a gap of 0.04 and do not touch.
        box.size = Vec3(0.96f, 0.1f, 0.96f);
        return o.Add<FloorCell>();
    }
    AnimatedWall& Wall(Vec3 at) {
        GameObject& o = world().CreateObject("Wall");
        o.localPosition = at;
        return o.Add<AnimatedWall>();
    }
};

// A direction (x, 0, z) gives the axis (z, 0, -x) scaled to length 1: (0, 0, -3) becomes (-3, 0,
// 0) and then (-1, 0, 0).
TEST_F(Scene, FlipAxisIsTheDirectionTurnedAQuarter) {
    struct Case {
        Vec3 direction, axis;
    };
    for (const Case& c : {Case{{1, 0, 0}, {0, 0, -1}}, Case{{0, 0, 1}, {1, 0, 0}},
                          Case{{0, 0, -3}, {-1, 0, 0}}, Case{{2, 0, 2}, glm::normalize(Vec3(1, 0, -1))}}) {
        FloorCell& cell = Tile({0, 0, 0});
        ASSERT_TRUE(cell.Flip(c.direction));
        EXPECT_NEAR(glm::length(cell.rotateAxis - c.axis), 0.0f, 1e-5f);
        world().DestroyImmediate(cell.gameObject());
    }
}

// A frame turns the tile by 1400 / 60 = 23.33 degrees. Seven frames make 163.33, so the eighth has
// 16.67 left to reach 180, and that remainder is what the cell's a holds at the end.
TEST_F(Scene, AFlipTurnsOverInEightFramesAndEndsUpsideDown) {
    FloorCell& cell = Tile({0, 0, 0});
    ASSERT_TRUE(cell.Flip(Vec3(1, 0, 0)));
    int frames = 0;
    // The limit of 20 ends the loop if the angle never runs out, and the frame count check then
    // fails.
    while (cell.ang > 0 && frames < 20) {
        engine.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    EXPECT_NEAR(cell.a, 180 - 7 * 1400.0f / 60.0f, 1e-3f) << "the last frame grants only what is left";
    const Quat upsideDown = kmath::FromEulerDegrees(Vec3(180, 0, 0));
    // A quaternion and its negative describe the same rotation, so the dot product is compared
    // without its sign.
    EXPECT_NEAR(std::abs(glm::dot(cell.gameObject().Rotation(), upsideDown)), 1.0f, 1e-5f);
}

TEST_F(Scene, ATileFlipsOnlyOnce) {
    FloorCell& cell = Tile({0, 0, 0});
    EXPECT_TRUE(cell.Flip());
    engine.RunFrames(10);
    const Quat after = cell.gameObject().Rotation();
    // Ten frames are more than the eight a flip takes, so this call is refused because the tile
    // has flipped before, not because it is still turning.
    EXPECT_FALSE(cell.Flip(Vec3(0, 0, 1)));
    engine.RunFrames(10);
    EXPECT_EQ(cell.gameObject().Rotation(), after);
}

TEST_F(Scene, NeighboursAreFoundForwardRightBackLeft) {
    FloorCell* grid[3][3];
    for (int x = 0; x < 3; ++x)
        for (int z = 0; z < 3; ++z)
            grid[x][z] = &Tile(Vec3(x, 0, z));
    // Called once all nine tiles exist, so that neighbours created later than a tile can be found
    // too.
    FloorCell::InitCells(world());
    // A corner tile lists just the two neighbours it has; the missing sides take no empty entries.
    // The order of the list is +z, +x, -z, -x.
    EXPECT_EQ(grid[0][0]->nearCells.size(), 2u);
    ASSERT_EQ(grid[1][1]->nearCells.size(), 4u);
    EXPECT_EQ(grid[1][1]->nearCells[0].get(), grid[1][2]);
    EXPECT_EQ(grid[1][1]->nearCells[1].get(), grid[2][1]);
    EXPECT_EQ(grid[1][1]->nearCells[2].get(), grid[1][0]);
    EXPECT_EQ(grid[1][1]->nearCells[3].get(), grid[0][1]);
}

TEST_F(Scene, WallsRiseThroughTheDesignedHeights) {
    AnimatedWall& a = Wall({1, 0, 2});
    Wall({-3, 0, 4});
    engine.RunFrames(1);
    AnimatedWall::ShowWalls(world());
    std::vector<float> seen;
    // 120 frames are two seconds: enough for the half second of waiting and the whole rise.
    // Repeated heights are stored once, so the length of the wait does not matter to the
    // comparison.
    for (int i = 0; i < 120; ++i) {
        engine.RunFrames(1);
        const float y = a.gameObject().Position().y;
        if (seen.empty() || seen.back() != y) seen.push_back(y);
    }
    // Each distinct height once: -1.5 held for half a second, then a quarter
    // of the way up each frame, snapping to 0 below 0.1.
    std::vector<float> expected{-1.5f};
    // A step leaves three quarters of the height: -1.5, -1.125, -0.84375 and so on. The ninth step
    // gives about -0.1126, the last one still below -0.1. With the start and the final 0 that
    // makes 11 heights.
    for (float y = -1.5f + 1.5f * 0.25f; y < -0.1f; y += -y * 0.25f)
        expected.push_back(y);
    expected.push_back(0.0f);
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
    // The tenth reduction (-0.0845) is above -0.1, so it is never shown: the walls snap to 0.
    EXPECT_EQ(expected.size(), 11u);
    EXPECT_NEAR(expected[expected.size() - 2], -1.5f * std::pow(0.75f, 9.0f), 1e-5f);
    for (const AnimatedWall* w : AnimatedWall::AllWalls(world())) {
        EXPECT_FLOAT_EQ(w->gameObject().Position().y, 0.0f);
    }
    // The rise changes the height alone; x and z stay where the wall was placed.
    EXPECT_FLOAT_EQ(a.gameObject().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(a.gameObject().Position().z, 2.0f);
}

TEST_F(Scene, ShowWallsWithoutWallsDoesNothingAndDestroyedWallsLeaveTheList) {
    AnimatedWall::ShowWalls(world());
    engine.RunFrames(2);
    AnimatedWall& w = Wall({0, 0, 0});
    EXPECT_EQ(AnimatedWall::AllWalls(world()).size(), 1u);
    world().DestroyImmediate(w.gameObject());
    EXPECT_TRUE(AnimatedWall::AllWalls(world()).empty());
}

TEST_F(Scene, WallsRiseInTheirOwnWorldOnly) {
    AnimatedWall& mine = Wall({1, 0, 2});
    Engine otherEngine{EngineOptions{.contentRoot = "", .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
    GameObject& o = otherEngine.world().CreateObject("Wall");
    o.localPosition = Vec3(5, 0, 5);
    o.Add<AnimatedWall>();
    EXPECT_EQ(AnimatedWall::AllWalls(world()).size(), 1u);
    EXPECT_EQ(AnimatedWall::AllWalls(otherEngine.world()).size(), 1u);
    AnimatedWall::ShowWalls(world());
    // No frame has run since the call, so ShowWalls itself lowers the walls to their starting
    // height.
    EXPECT_FLOAT_EQ(mine.gameObject().Position().y, -1.5f);
    EXPECT_FLOAT_EQ(o.Position().y, 0.0f) << "the other world's wall stays where it is";
}

TEST_F(Scene, AWorldThatSimulatesNoParticlesMakesNone) {
    world().System<ParticleSimulation>().enabled = false;
    auto& ps = world().CreateObject("Sparks").Add<ParticleSystem>();
    ps.burstCount = 5;
    ps.ratePerSecond = 30;
    ps.looping = true;
    ps.Play();
    engine.RunFrames(10);
    EXPECT_EQ(ps.EmittedCount(), 0);
    EXPECT_TRUE(ps.Particles().empty());
    world().System<ParticleSimulation>().enabled = true;
    // The burst of 5 is counted within Play, before another frame runs. The rate of 30 per second
    // has no time to add to it.
    ps.Play();
    EXPECT_EQ(ps.EmittedCount(), 5) << "the same effect where particles are simulated";
}

// Of two objects with FinishHoleParticles, the one added later is played. Once it is destroyed,
// the call does not fall back to the earlier one.
TEST_F(Scene, HoleParticlesPlayTheLastRecordedEffect) {
    GameObject& first = world().CreateObject("Old");
    first.Add<ParticleSystem>();
    first.Add<FinishHoleParticles>();
    GameObject& second = world().CreateObject("New");
    auto& ps = second.Add<ParticleSystem>();
    ps.burstCount = 7;
    second.Add<FinishHoleParticles>();
    FinishHoleParticles::EmitHoleParticles(world());
    EXPECT_EQ(ps.EmittedCount(), 7);
    EXPECT_EQ(first.Get<ParticleSystem>()->EmittedCount(), 0);
    world().DestroyImmediate(second);
    FinishHoleParticles::EmitHoleParticles(world()); // the recorded one is gone: nothing happens
    EXPECT_EQ(first.Get<ParticleSystem>()->EmittedCount(), 0);
}

} // namespace
