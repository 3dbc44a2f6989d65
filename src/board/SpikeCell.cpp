/*
 * Flips a spike cell between raised and lowered on each turn the board announces, keeping its
 * animator and the board's grid in step with isOpen. OnStart finds the parts, opens the floor and
 * pit around the cell and joins the board's listeners and its list of active cells;
 * DisableSpikeCell and OnDestroy take it out again. Contact with a brick only plays particles and
 * a sound.
 */
#include "board/SpikeCell.h"

#include "board/Board.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/SoundManager.h"

#include <algorithm>

namespace {
Collider* FirstWithin(const Physics& physics, const Vec3& at, float radius, LayerMask mask) {
    const std::vector<Collider*> found = physics.OverlapSphere(at, radius, mask);
    return found.empty() ? nullptr : found.front();
}
} // namespace

// The result is the board's own list, not a copy. DisableSpikeCell erases from it, so a loop that
// disables cells must walk a copy.
const std::vector<Ref<SpikeCell>>& SpikeCell::ActiveCells(const World& world) {
    return world.System<Board>().activeSpikeCells;
}

void SpikeCell::Fields(FieldVisitor& v) {
    v.Field("isOpen", isOpen);
    v.Field("eastSubWall", eastSubWall);
}

// Set up at the start step rather than at creation: the floor and pit
// colliders answer queries only once the whole scene is enabled.
void SpikeCell::OnStart() {
    animator = Ref<Animator>(gameObject().GetInChildren<Animator>());
    particleSystem = Ref<ParticleSystem>(gameObject().GetInChildren<ParticleSystem>());
    if (Animator* a = animator.get()) a->SetBool("isOpen", isOpen);
    HideFloorUnder();
    Board& board = world().System<Board>();
    // Passing this as the owner is what lets RemoveListenersOf find the listener later; the lambda
    // must not outlive the cell.
    board.onNewTurn.AddListener([this] { OnNewMove(); }, this);
    board.SetSpikeState(gameObject().Position(), isOpen);
    board.activeSpikeCells.emplace_back(this);
    OpenPits();
}

void SpikeCell::HideFloorUnder() {
    Collider* tile =
        FirstWithin(world().physics(), gameObject().Position(), 0.5f, Physics::Mask({"Floor Cells"}));
    if (!tile) return;
    if (MeshRenderer* renderer = tile->gameObject().GetInChildren<MeshRenderer>())
        renderer->SetEnabled(false);
}

// The probes sit half a unit south and east, one unit down. For a cell at (3, 0, 2) they centre on
// (3, -1, 1.5) and (3.5, -1, 2). The cell's own eastSubWall goes only when the east probe hits.
void SpikeCell::OpenPits() {
    const Vec3 p = gameObject().Position();
    const LayerMask subWalls = Physics::Mask({"SubWalls"});
    if (Collider* south = FirstWithin(world().physics(), p + Vec3(0, -1, -0.5f), 0.25f, subWalls))
        south->gameObject().SetActive(false);
    if (Collider* east = FirstWithin(world().physics(), p + Vec3(0.5f, -1, 0), 0.25f, subWalls)) {
        east->gameObject().SetActive(false);
        if (GameObject* own = eastSubWall.get()) own->SetActive(false);
    }
}

void SpikeCell::OnNewMove() {
    isOpen = !isOpen;
    if (Animator* a = animator.get()) a->SetBool("isOpen", isOpen);
    world().System<Board>().SetSpikeState(gameObject().Position(), isOpen);
}

void SpikeCell::DisableSpikeCell() {
    if (disabled_) return;
    disabled_ = true;
    Board& board = world().System<Board>();
    board.SetSpikeState(gameObject().Position(), false);
    board.onNewTurn.RemoveListenersOf(this);
    // Refs whose cell is gone are swept out in the same pass.
    std::erase_if(board.activeSpikeCells, [&](const Ref<SpikeCell>& r) { return r.get() == this || !r; });
}

void SpikeCell::OnTriggerContact(Collider& other) {
    if (!other.gameObject().CompareTag("Brick")) return;
    if (ParticleSystem* ps = particleSystem.get()) ps->Play();
    SoundManager::PlaySound(world(), SoundManager::Sound::HoleDrop);
}

void SpikeCell::OnDestroy() {
    // Only a cell that joined the game has anything to take back; at a
    // scene change the old grid no longer matters, but the listener does.
    Board& board = world().System<Board>();
    // A cell missing from the list never started or was already disabled, so the grid is left
    // alone.
    if (std::none_of(board.activeSpikeCells.begin(), board.activeSpikeCells.end(),
                     [&](const Ref<SpikeCell>& r) { return r.get() == this; })) {
        board.onNewTurn.RemoveListenersOf(this);
        return;
    }
    DisableSpikeCell();
}
