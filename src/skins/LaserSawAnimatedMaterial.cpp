#include "skins/LaserSawAnimatedMaterial.h"

#include "platform/content/Material.h"
#include "platform/core/FieldVisitor.h"

void LaserSawAnimatedMaterial::OnCreate() {
    StartSequence(Animate());
}

LaserSawAnimatedMaterial::State& LaserSawAnimatedMaterial::Of(World& world) {
    return world.System<State>();
}

Sequence LaserSawAnimatedMaterial::Animate() {
    // Skins replace a saw's model within one frame and the old model goes
    // at its end; looking a frame after that lets the replacement take over
    // from it instead of finding it still there.
    co_await NextFrame();
    co_await NextFrame();
    State& s = Of(world());
    if (s.instance || textures.empty()) co_return;
    s.instance = Ref<LaserSawAnimatedMaterial>(this);
    for (std::size_t i = 0;;) {
        co_await RealSeconds(0.06);
        ++i;
        if (material) material->mainTexture = textures[i % textures.size()];
    }
}

void LaserSawAnimatedMaterial::Fields(FieldVisitor& v) {
    v.Field("material", material);
    v.Field("textures", textures);
}
