/*
 * Changes a brick's mesh object in Initialize and remembers the object, its renderer and its
 * former material, so that RevertChanges can put them back.
 */
#include "skins/DiceSkinCustomActions.h"

#include "board/Brick.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"

void DiceSkinCustomActions::Initialize(Brick& brick) {
    GameObject* mesh = brick.MeshObject();
    if (!mesh) {
        RevertChanges();
        return;
    }
    t = Ref<GameObject>(mesh);
    mesh->localPosition = Vec3(0, 0.5f, 0);
    // Turns build on the rotation already there: a draw of 3 adds 270 degrees.
    for (int i = Random::Range(0, 4); i > 0; --i)
        mesh->localRotation = mesh->localRotation * kmath::FromEulerDegrees(Vec3(0, 90, 0));
    for (int i = Random::Range(0, 4); i > 0; --i)
        mesh->localRotation = mesh->localRotation * kmath::FromEulerDegrees(Vec3(90, 0, 0));
    meshRenderer = Ref<MeshRenderer>(mesh->Get<MeshRenderer>());
    if (meshRenderer && material) {
        // Saved before the swap, or the former material would be lost.
        matInitial = meshRenderer->material;
        meshRenderer->material = material;
    }
}

void DiceSkinCustomActions::RevertChanges() {
    // Without a saved material the renderer is left as it is.
    if (meshRenderer && matInitial) meshRenderer->material = matInitial;
    if (GameObject* mesh = t.get()) {
        mesh->localPosition = Vec3(0.0f);
        mesh->localRotation = Quat(1, 0, 0, 0);
    }
    SkinCustomActions::RevertChanges();
}

void DiceSkinCustomActions::Fields(FieldVisitor& v) {
    v.Field("material", material);
}
