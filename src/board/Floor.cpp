/*
 * Rebuilds a tiled floor by flood fill from a finish hole. RegenerateFloor starts a sequence that
 * takes the field size from a game component among the parent's children, removes the old tiles,
 * waits a frame and lets FillFrom lay new ones. FloorCell::InitCells runs last, over the finished
 * layout.
 */
#include "board/Floor.h"

#include "board/BrickCutGame.h"
#include "board/FinishHole.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "presentation/FloorCell.h"

#include <cstdlib>

namespace {
const Vec3 kForward(0, 0, 1), kRight(1, 0, 0), kBack(0, 0, -1), kLeft(-1, 0, 0);
} // namespace

void Floor::Fields(FieldVisitor& v) {
    v.Field("floorCellPrefab", floorCellPrefab);
    v.Field("layers", layers);
    v.Field("fieldSize", fieldSize);
}

void Floor::RegenerateFloor() {
    StartSequence(Regenerating());
}

bool Floor::OutsideField(const Vec3& p, Vec2i size) {
    // The field is centred on the origin and the halves are whole numbers: a width of 5 accepts x
    // from -2 to 2.
    return std::abs(p.x) > static_cast<float>(size.x / 2) || std::abs(p.z) > static_cast<float>(size.y / 2);
}

bool Floor::Blocked(const Vec3& p) const {
    LayerMask mask = 0;
    // Names without a layer yield a negative index and are skipped; layer 3 would add bit value 8.
    for (const std::string& name : layers)
        if (const int i = Physics::LayerIndex(name); i >= 0) mask |= 1u << i;
    return world().physics().CheckSphere(p, 0.2f, mask);
}

void Floor::PlaceTile(const Vec3& p) {
    world().Instantiate(floorCellPrefab.name, p, Quat(1, 0, 0, 0), &gameObject());
}

void Floor::FillFrom(Vec3 p) {
    // Depth first along the back direction, branching right, forward and left:
    // each new tile is placed before its neighbours are looked at, so a tile
    // blocks the search from coming back to it.
    for (;;) {
        if (OutsideField(p, fieldSize)) {
            Log::Info(std::to_string(p.x) + " " + std::to_string(p.z) + " " + std::to_string(fieldSize.x) +
                      "," + std::to_string(fieldSize.y));
            return;
        }
        PlaceTile(p);
        for (const Vec3& d : {kRight, kForward, kLeft})
            if (!Blocked(p + d)) FillFrom(p + d);
        if (Blocked(p + kBack)) return;
        p += kBack;
    }
}

Sequence Floor::Regenerating() {
    GameObject* parent = gameObject().Parent();
    BrickCutGame* game = nullptr;
    if (parent)
        for (GameObject* c : parent->Children())
            if ((game = c->Get<BrickCutGame>())) break;
    FinishHole* hole = world().FindFirst<FinishHole>();
    // Checked before anything is destroyed, so a missing game, hole or template leaves the present
    // floor as it was.
    if (!game || !hole || floorCellPrefab.empty()) co_return;
    fieldSize = game->PlayZoneSize();
    // The loop walks a copy, so destroying children cannot disturb the iteration.
    const std::vector<GameObject*> old = gameObject().Children();
    for (GameObject* c : old)
        world().DestroyImmediate(*c);
    co_await NextFrame();
    const Vec3 h = hole->gameObject().Position();
    FillFrom(Vec3(h.x, gameObject().Position().y, h.z));
    FloorCell::InitCells(world());
}
