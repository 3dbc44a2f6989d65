#include "presentation/FloorCell.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "presentation/AccessSettings.h"

#include <algorithm>

void FloorCell::Fields(FieldVisitor& v) {
    v.Field("isReady", isReady);
    v.Field("rotateAxis", rotateAxis);
    v.Field("ang", ang);
    v.Field("spd", spd);
}

void FloorCell::OnStart() {
    HideUnderWall();
}

void FloorCell::HideUnderWall() {
    // Asked for again by IsReady, because a hole may look at its tiles
    // before their own start step has run.
    if (wallChecked_) return;
    wallChecked_ = true;
    const Vec3 above = gameObject().Position() + Vec3(0, 0.5f, 0);
    if (!world().physics().CheckSphere(above, 0.1f, Physics::Mask({"Walls"}))) return;
    isReady = false;
    gameObject().SetActive(false);
}

bool FloorCell::IsReady() {
    HideUnderWall();
    return isReady;
}

const std::vector<Ref<FloorCell>>& FloorCell::NearCells() {
    // A list that is already filled is kept, and the flag stops a tile without neighbours from
    // searching again on every call.
    if (!nearCellsFound_ && nearCells.empty()) FindNearCells();
    return nearCells;
}

void FloorCell::FindNearCells() {
    nearCellsFound_ = true;
    nearCells.clear();
    const Vec3 p = gameObject().Position();
    const Vec3 around[4] = {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0)};
    for (const Vec3& d : around) {
        const std::vector<Collider*> found =
            world().physics().OverlapSphere(p + d, 0.5f, Physics::Mask({"Floor Cells"}));
        // The nearest is the tile at that spot; only it is a neighbour.
        if (found.empty()) continue;
        // The half-unit sphere one unit away can reach this tile's own edge, so the tile itself is
        // ruled out.
        if (FloorCell* cell = found.front()->gameObject().GetInParent<FloorCell>(); cell && cell != this)
            nearCells.emplace_back(cell);
    }
}

void FloorCell::InitCells(World& world) {
    for (FloorCell* cell : world.FindAll<FloorCell>())
        cell->FindNearCells();
}

bool FloorCell::Flip(std::optional<Vec3> direction) {
    if (!IsReady()) return false;
    isReady = false;
    if (direction) {
        // Turned a quarter about the vertical: forward becomes right, right becomes back.
        const Vec3 turned(direction->z, direction->y, -direction->x);
        if (glm::length(turned) > 0.0f) rotateAxis = glm::normalize(turned);
    }
    // With less motion the tile lies turned over at once, and the wave spreads without anything turning.
    if (AccessSettings::LessMotion(world())) {
        ang = a = 0;
        gameObject().SetRotation(kmath::FromEulerDegrees(Vec3(180, 0, 0)));
        return true;
    }
    StartSequence(Flipping());
    return true;
}

Sequence FloorCell::Flipping() {
    do {
        co_await NextFrame();
    } while (!Rotate());
}

bool FloorCell::Rotate() {
    const float turn = spd * Time::FrameTime();
    // Clamped so that `ang` ends at exactly 0. At 60 frames a second a turn is about 23.3 degrees,
    // so 180 degrees take eight frames.
    const float step = std::clamp(turn, 0.0f, std::max(ang, 0.0f));
    a = step;
    ang -= step;
    const Quat delta = kmath::FromEulerDegrees(rotateAxis * turn);
    // Uses the unclamped turn, so the last frame may pass the half turn; multiplying on the left
    // turns about world axes.
    gameObject().SetRotation(delta * gameObject().Rotation());
    if (ang > 0) return false;
    // Removes that overshoot and gives every flipped tile the same pose, whichever axis it turned
    // about.
    gameObject().SetRotation(kmath::FromEulerDegrees(Vec3(180, 0, 0)));
    return true;
}
