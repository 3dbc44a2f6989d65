/*
 * Adds a random turn to the brick's mesh and switches its trail off, keeping references to both so
 * that a revert can restore them.
 */
#include "skins/RubikSkinCustomActions.h"

#include "board/Brick.h"
#include "platform/core/Random.h"

void RubikSkinCustomActions::Initialize(Brick& brick) {
    GameObject* mesh = brick.MeshObject();
    if (!mesh) {
        RevertChanges();
        return;
    }
    t = Ref<GameObject>(mesh);
    // Range gives 0 to 3 here, so the cube may also stay as it was; a draw of 3 turns it by 270
    // degrees.
    for (int i = Random::Range(0, 4); i > 0; --i)
        mesh->localRotation = mesh->localRotation * kmath::FromEulerDegrees(Vec3(0, 90, 0));
    defaultTrail = Ref<GameObject>(StandardTrail(brick));
    if (GameObject* trail = defaultTrail.get()) trail->SetActive(false);
}

void RubikSkinCustomActions::RevertChanges() {
    if (GameObject* mesh = t.get()) mesh->localRotation = Quat(1, 0, 0, 0);
    if (GameObject* trail = defaultTrail.get()) trail->SetActive(true);
    SkinCustomActions::RevertChanges();
}
