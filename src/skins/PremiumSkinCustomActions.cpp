#include "skins/PremiumSkinCustomActions.h"

#include "board/Board.h"
#include "platform/content/Material.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "skins/SkinManager.h"

void PremiumSkinCustomActions::Initialize(Brick& brick) {
    GameObject* mesh = brick.MeshObject();
    if (!mesh) {
        RevertChanges();
        return;
    }
    if (firstInstance) return;
    firstInstance = Ref<PremiumSkinCustomActions>(this);
    const MeshRenderer* renderer = mesh->Get<MeshRenderer>();
    material = renderer ? renderer->material : nullptr;
    StartSequence(Animate());
}

Sequence PremiumSkinCustomActions::Animate() {
    if (!material || textures.empty()) co_return;
    for (;;) {
        if (world().System<Board>().MovingBricksCount() <= 0) {
            co_await Seconds(0.05);
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            const int pick = Random::Range(0, static_cast<int>(textures.size()));
            material->mainTexture = textures[static_cast<std::size_t>(pick)];
            SkinManager::NoteSkinTexture(world(), material->mainTexture);
            co_await Seconds(0.05);
        }
    }
}

void PremiumSkinCustomActions::RevertChanges() {
    StopAllSequences();
    // A reverted copy goes at the end of the frame; the copy replacing it in
    // this frame must find no animating one.
    if (firstInstance == this) firstInstance = nullptr;
    SkinCustomActions::RevertChanges();
}

void PremiumSkinCustomActions::Fields(FieldVisitor& v) {
    v.Field("textures", textures);
}
