/*
 * Dresses a hole at level start and then spreads floor flips outward from it. OnStart runs SetUp,
 * which hides the tile underneath, queues that tile's neighbours in nextToFlip, merges adjoining
 * pits, shows press plates and stays on as a polling loop. LaunchPress and FlipAllFloor flip no
 * ring themselves: they add to flipQueue, and the loop spends one count for each ring.
 */
#include "board/FinishHole.h"

#include "board/Board.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/FloorCell.h"
#include "presentation/SoundManager.h"

#include <algorithm>

namespace {

constexpr LayerMask kWalls = Physics::Mask({"Walls"});
constexpr LayerMask kFloorCells = Physics::Mask({"Floor Cells"});
constexpr LayerMask kSubWalls = Physics::Mask({"SubWalls"});

// Returns the query's first hit without comparing distances, or null when nothing overlaps the
// sphere.
Collider* FirstWithin(const Physics& physics, const Vec3& at, float radius, LayerMask mask) {
    const std::vector<Collider*> found = physics.OverlapSphere(at, radius, mask);
    return found.empty() ? nullptr : found.front();
}

bool Contains(const std::vector<Ref<FloorCell>>& list, const FloorCell* cell) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<FloorCell>& r) { return r.get() == cell; });
}

} // namespace

void FinishHole::Fields(FieldVisitor& v) {
    v.Field("finishParticles", finishParticles);
    v.Field("brickParticles", brickParticles);
    v.Field("crystalParticles", crystalParticles);
    v.Field("presses", presses);
    v.Field("eastSubWall", eastSubWall);
    v.Field("southSubWall", southSubWall);
}

// The set-up needs the colliders of the scene, which only take part in
// queries once every object of the scene has been enabled.
void FinishHole::OnStart() {
    StartSequence(SetUp());
}

Sequence FinishHole::SetUp() {
    animator = Ref<Animator>(gameObject().GetInChildren<Animator>());
    HideFloorUnder();
    MergePits();
    ShowPressPlates();
    SoundManager::ResetHolePitch(world());
    // At most one ring turns per poll, so three bricks landing together give three rings about a
    // tenth of a second apart. Once nextToFlip is empty the sequence ends, and later additions to
    // flipQueue have no effect.
    while (!nextToFlip.empty()) {
        if (flipQueue >= 1) {
            FlipRing();
            flipQueue -= 1;
        }
        co_await Seconds(0.1);
    }
}

FloorCell* FinishHole::FloorCellUnder() const {
    Collider* tile = FirstWithin(world().physics(), gameObject().Position(), 0.5f, kFloorCells);
    return tile ? tile->gameObject().GetInParent<FloorCell>() : nullptr;
}

void FinishHole::HideFloorUnder() {
    Collider* tile = FirstWithin(world().physics(), gameObject().Position(), 0.5f, kFloorCells);
    if (!tile) return;
    // Only the renderer is switched off; the tile's object stays, so FlipFloorUnder can still look
    // it up.
    if (MeshRenderer* renderer = tile->gameObject().GetInChildren<MeshRenderer>())
        renderer->SetEnabled(false);
    if (FloorCell* cell = tile->gameObject().GetInParent<FloorCell>())
        for (const auto& near : cell->NearCells())
            if (near) nextToFlip.push_back(near);
}

void FinishHole::MergePits() {
    // Two adjacent holes open into one pit: the wall between them goes.
    const Vec3 p = gameObject().Position();
    const auto merge = [&](const Vec3& towards, Ref<GameObject>& ownWall) {
        Collider* wall =
            FirstWithin(world().physics(), p + towards * 0.5f + Vec3(0, -1, 0), 0.25f, kSubWalls);
        if (!wall || !wall->gameObject().GetInParent<FinishHole>()) return;
        wall->gameObject().SetActive(false);
        if (GameObject* own = ownWall.get()) own->SetActive(false);
    };
    // Probing just south and east leaves each shared side to one hole: with holes at x 0 and x 1,
    // the one at 0 probes x 0.5 and the other never looks west.
    merge(Vec3(0, 0, -1), southSubWall);
    merge(Vec3(1, 0, 0), eastSubWall);
}

void FinishHole::ShowPressPlates() {
    const Physics& physics = world().physics();
    const Vec3 p = gameObject().Position();
    const auto wallAt = [&](const Vec3& side) { return physics.CheckSphere(p + side, 0.1f, kWalls); };
    const bool north = wallAt(Vec3(0, 0, 1)), south = wallAt(Vec3(0, 0, -1));
    const bool west = wallAt(Vec3(-1, 0, 0)), east = wallAt(Vec3(1, 0, 0));
    // A plate shows on a walled side whose opposite side is open. Walls north and west show plates
    // 0 and 1; walls north and south cancel each other and show neither.
    const bool show[4] = {north && !south, west && !east, south && !north, east && !west};
    for (std::size_t i = 0; i < presses.size() && i < 4; ++i)
        if (GameObject* plate = presses[i].get(); plate && show[i]) plate->SetActive(true);
}

void FinishHole::FlipRing() {
    const Vec3 p = gameObject().Position();
    // The ring is copied because nextToFlip changes below, and the whole ring is flipped before
    // any neighbour is asked whether it is ready.
    const std::vector<Ref<FloorCell>> ring = nextToFlip;
    for (const auto& ref : ring)
        if (FloorCell* cell = ref.get()) cell->Flip(cell->gameObject().Position() - p);
    // Removes as many entries as the ring held while appending the next ring behind them: 4 cells
    // that find 8 new ones leave those 8. The Contains test keeps a cell bordering two ring cells
    // from being queued twice.
    for (std::size_t i = 0; i < ring.size() && !nextToFlip.empty(); ++i) {
        FloorCell* first = nextToFlip.front().get();
        if (first)
            for (const auto& near : first->NearCells())
                if (FloorCell* n = near.get(); n && n->IsReady() && !Contains(nextToFlip, n))
                    nextToFlip.emplace_back(n);
        nextToFlip.erase(nextToFlip.begin());
    }
}

void FinishHole::LaunchPress() {
    // The y axis is tested first: (0, 1) gives 0 and (-1, 0) gives 1, while a zero direction falls
    // through to 3.
    const Vec2i d = world().System<Board>().MoveDirection();
    // The plates are ordered north, west, south, east.
    const int direction = d.y > 0 ? 0 : d.x < 0 ? 1 : d.y < 0 ? 2 : 3;
    if (Animator* a = animator.get()) {
        a->SetInteger("direction", direction);
        a->SetTrigger("press");
    }
    if (ParticleSystem* ps = brickParticles.get()) ps->Play();
    EmitCrystal();
    SoundManager::PlaySound(world(), SoundManager::Sound::HoleDrop);
    flipQueue += 1;
}

void FinishHole::EmitCrystal() {
    if (ParticleSystem* ps = crystalParticles.get()) ps->Play();
}

void FinishHole::FlipFloorUnder() {
    if (FloorCell* cell = FloorCellUnder()) cell->Flip();
}

void FinishHole::UpdateParticlesColor(const World& world, const Rgba& color) {
    for (FinishHole* hole : world.FindAll<FinishHole>())
        if (ParticleSystem* ps = hole->brickParticles.get()) ps->startColor = color;
}

void FinishHole::EmitHoleParticles(const World& world) {
    for (FinishHole* hole : world.FindAll<FinishHole>())
        if (ParticleSystem* ps = hole->finishParticles.get()) ps->Play();
}

void FinishHole::FlipAllFloor(const World& world) {
    // Credits enough rings for the loop to flip one at every poll until the wave runs out or the
    // credit is spent.
    for (FinishHole* hole : world.FindAll<FinishHole>())
        hole->flipQueue += 9999;
}

void FinishHole::ShareFinishParticles(const World& world) {
    const std::vector<FinishHole*> holes = world.FindAll<FinishHole>();
    // Guards the division below, which rounds down: 4 holes get 37 particles each, 148 in all.
    if (holes.empty()) return;
    const int share = 150 / static_cast<int>(holes.size());
    for (FinishHole* hole : holes)
        if (ParticleSystem* ps = hole->finishParticles.get()) ps->burstCount = share;
}
