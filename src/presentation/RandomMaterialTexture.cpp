/*
 * Puts one of the listed textures on the material, at random on creation if autoInitialize is set,
 * or by index through SetTexture.
 */
#include "presentation/RandomMaterialTexture.h"

#include "platform/content/Material.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"

void RandomMaterialTexture::Fields(FieldVisitor& v) {
    v.Field("material", material);
    v.Field("textures", textures);
    v.Field("autoInitialize", autoInitialize);
}

void RandomMaterialTexture::OnCreate() {
    if (autoInitialize) SetTexture(Random::Range(0, static_cast<int>(textures.size())));
}

void RandomMaterialTexture::SetTexture(int index) {
    if (!material || textures.empty() || index < 0) return;
    // With 3 textures, index 7 becomes 1; listeners receive this wrapped index, not the one passed
    // in.
    const int i = index % static_cast<int>(textures.size());
    material->mainTexture = textures[static_cast<std::size_t>(i)];
    onMaterialChanged.Raise(i);
}
