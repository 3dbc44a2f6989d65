/*
 * Gives a saw its sound, particles, vibration and event when a connection is sliced, and swaps the
 * model under its skin root for the skin's big or small one.
 */
#include "board/Saw.h"

#include "board/BrickCutGame.h"
#include "board/SawSkinProperties.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "presentation/SoundManager.h"

#include <vector>

void Saw::OnSlice(const Vec3& where) {
    SoundManager::PlaySound(world(), SoundManager::Sound::Saw);
    BrickCutGame::SpawnParticles(world(), where);
    BrickCutGame::SawVibration();
    onSliced.Raise();
}

void Saw::ApplySkin(const SawSkinProperties& skin) {
    GameObject* root = skinRoot.get();
    // With isBig set, an empty bigPrefab keeps the present model even if smallPrefab is filled.
    const TemplateRef& model = isBig ? skin.bigPrefab : skin.smallPrefab;
    // A skin record without a model would leave the saw invisible; the
    // scene's own model stays instead.
    if (!root || model.empty()) return;
    // Copied, so destroying children cannot disturb the list being walked.
    const std::vector<GameObject*> old = root->Children();
    for (GameObject* child : old)
        world().Destroy(*child);
    world().Instantiate(model.name, root);
}

void Saw::Fields(FieldVisitor& v) {
    v.Field("skinRoot", skinRoot);
    v.Field("isBig", isBig);
}
