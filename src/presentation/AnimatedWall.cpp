#include "presentation/AnimatedWall.h"

#include <algorithm>

namespace {
constexpr float kStartHeight = -1.5f;
constexpr float kSnapHeight = -0.1f;
constexpr float kApproach = 0.25f;
constexpr double kHoldSeconds = 0.5;
} // namespace

std::vector<Ref<AnimatedWall>> AnimatedWall::allWalls;

void AnimatedWall::OnCreate() {
    allWalls.emplace_back(this);
}

void AnimatedWall::OnDestroy() {
    std::erase_if(allWalls, [this](const Ref<AnimatedWall>& w) { return !w || w.get() == this; });
}

void AnimatedWall::DropDeadWalls() {
    std::erase_if(allWalls, [](const Ref<AnimatedWall>& w) { return !w; });
}

void AnimatedWall::MoveAllToHeight(float y) {
    for (const Ref<AnimatedWall>& w : allWalls) {
        if (!w) continue;
        GameObject& o = w->gameObject();
        const Vec3 p = o.Position();
        o.SetPosition(Vec3(p.x, y, p.z));
    }
}

std::vector<float> AnimatedWall::RiseHeights() {
    std::vector<float> heights{kStartHeight};
    for (float y = kStartHeight; y < kSnapHeight; y += (0 - y) * kApproach)
        heights.push_back(y);
    heights.push_back(0);
    return heights;
}

void AnimatedWall::ShowWalls() {
    DropDeadWalls();
    if (allWalls.empty()) return;
    AnimatedWall* first = allWalls.front().get();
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
