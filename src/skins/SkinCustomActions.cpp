/*
 * Ties a skin copy to the brick above it. OnCreate finds the brick, lets the subclass change it
 * through Initialize, then waits for the brick's update event to call RevertChanges. Overrides
 * undo their own changes first and call the base last.
 */
#include "skins/SkinCustomActions.h"

#include "board/Brick.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"

void SkinCustomActions::Initialize(Brick& /*brick*/) {}

void SkinCustomActions::RevertChanges() {
    // A second skin change in the same frame must not undo this copy twice,
    // over the copy that replaced it.
    if (reverted_) return;
    reverted_ = true;
    if (Brick* b = brick_.get()) b->onCustomActionsUpdated.RemoveListenersOf(this);
    world().Destroy(gameObject());
}

void SkinCustomActions::OnCreate() {
    Brick* brick = nullptr;
    for (GameObject* o = gameObject().Parent(); o && !brick; o = o->Parent())
        brick = o->Get<Brick>();
    if (!brick) {
        reverted_ = true;
        world().Destroy(gameObject());
        return;
    }
    // Stored before Initialize, because an override may call RevertChanges from there. In that
    // case reverted_ is set and no listener is added below.
    brick_ = Ref<Brick>(brick);
    Initialize(*brick);
    if (!reverted_) brick->onCustomActionsUpdated.AddListener([this] { RevertChanges(); }, this);
}

void SkinCustomActions::OnDestroy() {
    if (Brick* b = brick_.get()) b->onCustomActionsUpdated.RemoveListenersOf(this);
}

GameObject* SkinCustomActions::StandardTrail(Brick& brick) {
    if (GameObject* trail = brick.gameObject().FindChild("Trail")) return trail;
    ParticleSystem* effect = brick.gameObject().GetInChildren<ParticleSystem>(true);
    return effect ? &effect->gameObject() : nullptr;
}
