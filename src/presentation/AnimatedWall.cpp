/*
 * Lifts all walls of a world from below the floor to height 0 by easing them there frame by frame.
 * ShowWalls starts Rising on the first wall only, and that single sequence moves every wall
 * through MoveAllToHeight. The walls are looked up again at each move, so one destroyed midway is
 * skipped.
 */
#include "presentation/AnimatedWall.h"

#include "platform/core/World.h"

#include <algorithm>

namespace {
constexpr float kStartHeight = -1.5f;
constexpr float kSnapHeight = -0.1f;
constexpr float kApproach = 0.25f;
constexpr double kHoldSeconds = 0.5;
} // namespace

std::vector<AnimatedWall*> AnimatedWall::AllWalls(const World& world) {
    std::vector<AnimatedWall*> walls = world.FindAll<AnimatedWall>(true);
    std::erase_if(walls, [](const AnimatedWall* w) { return w->IsDestroyed(); });
    return walls;
}

void AnimatedWall::MoveAllToHeight(float y) {
    for (AnimatedWall* w : AllWalls(world())) {
        GameObject& o = w->gameObject();
        const Vec3 p = o.Position();
        o.SetPosition(Vec3(p.x, y, p.z));
    }
}

// Follows the same steps as Rising without moving anything, so the two loops must change together.
// Each pass keeps three quarters of the remaining depth: -1.5, -1.125, -0.84 and so on to about
// -0.113; the next value, about -0.084, is past kSnapHeight, so 0 ends the list.
std::vector<float> AnimatedWall::RiseHeights() {
    std::vector<float> heights{kStartHeight};
    for (float y = kStartHeight; y < kSnapHeight; y += (0 - y) * kApproach)
        heights.push_back(y);
    heights.push_back(0);
    return heights;
}

void AnimatedWall::ShowWalls(const World& world) {
    const std::vector<AnimatedWall*> walls = AllWalls(world);
    if (walls.empty()) return;
    AnimatedWall* first = walls.front();
    first->StartSequence(first->Rising());
}

Sequence AnimatedWall::Rising() {
    float y = kStartHeight;
    MoveAllToHeight(y);
    co_await Seconds(kHoldSeconds);
    while (y < kSnapHeight) {
        MoveAllToHeight(y);
        co_await NextFrame();
        y += (0 - y) * kApproach;
    }
    MoveAllToHeight(0);
}
