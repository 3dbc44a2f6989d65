/*
 * Animates the shared brick material from one of the many per-brick copies. The first copy to be
 * initialized claims the State and takes the material from its brick's renderer; later copies
 * return at once. RevertChanges stops the sequence and frees the claim for a replacement.
 */
#include "skins/PremiumSkinCustomActions.h"

#include "board/Board.h"
#include "platform/content/Material.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "skins/SkinManager.h"

PremiumSkinCustomActions::State& PremiumSkinCustomActions::Of(World& world) {
    return world.System<State>();
}

void PremiumSkinCustomActions::Initialize(Brick& brick) {
    GameObject* mesh = brick.MeshObject();
    if (!mesh) {
        RevertChanges();
        return;
    }
    State& s = Of(world());
    if (s.firstInstance) return;
    s.firstInstance = Ref<PremiumSkinCustomActions>(this);
    const MeshRenderer* renderer = mesh->Get<MeshRenderer>();
    s.material = renderer ? renderer->material : nullptr;
    StartSequence(Animate());
}

Sequence PremiumSkinCustomActions::Animate() {
    Material* material = Of(world()).material;
    if (!material || textures.empty()) co_return;
    for (;;) {
        if (world().System<Board>().MovingBricksCount() <= 0) {
            co_await Seconds(0.05);
            continue;
        }
        // Three textures of 0.05 s each run before the bricks are looked at again, so even a very
        // short move shimmers for about 0.15 s.
        for (int i = 0; i < 3; ++i) {
            const int pick = Random::Range(0, static_cast<int>(textures.size()));
            material->mainTexture = textures[static_cast<std::size_t>(pick)];
            // Without this note PutBrickTexture would take the shimmer texture for the level's own
            // palette and keep it as the base.
            SkinManager::NoteSkinTexture(world(), material->mainTexture);
            co_await Seconds(0.05);
        }
    }
}

void PremiumSkinCustomActions::RevertChanges() {
    StopAllSequences();
    // A reverted copy goes at the end of the frame; the copy replacing it in
    // this frame must find no animating one.
    State& s = Of(world());
    if (s.firstInstance == this) s.firstInstance = nullptr;
    SkinCustomActions::RevertChanges();
}

void PremiumSkinCustomActions::Fields(FieldVisitor& v) {
    v.Field("textures", textures);
}
