/*
 * Swaps the brick's material on a coin toss and remembers the first one, so that a revert can put
 * it back before the base class removes the copy.
 */
#include "skins/LegoSkinCustomActions.h"

#include "board/Brick.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

void LegoSkinCustomActions::Initialize(Brick& brick) {
    GameObject* mesh = brick.MeshObject();
    if (!mesh) {
        RevertChanges();
        return;
    }
    meshRenderer = Ref<MeshRenderer>(mesh->Get<MeshRenderer>());
    if (meshRenderer && secondaryMaterial && Random::Value() < 0.5f) {
        matInitial = meshRenderer->material;
        meshRenderer->material = secondaryMaterial;
    }
}

void LegoSkinCustomActions::RevertChanges() {
    // matInitial is set just when the swap was made, so an unswapped brick keeps its material.
    if (meshRenderer && matInitial) meshRenderer->material = matInitial;
    SkinCustomActions::RevertChanges();
}

void LegoSkinCustomActions::Fields(FieldVisitor& v) {
    v.Field("secondaryMaterial", secondaryMaterial);
}
