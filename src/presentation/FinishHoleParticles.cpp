/*
 * Registers its object's particle system in the world's State, so a caller needs only the World to
 * play it; with none registered, nothing happens.
 */
#include "presentation/FinishHoleParticles.h"

#include "platform/render/ParticleSystem.h"

FinishHoleParticles::State& FinishHoleParticles::Of(World& world) {
    return world.System<State>();
}

void FinishHoleParticles::OnCreate() {
    Of(world()).particleSystem = Ref<ParticleSystem>(gameObject().Get<ParticleSystem>());
}

void FinishHoleParticles::EmitHoleParticles(World& world) {
    if (ParticleSystem* ps = Of(world).particleSystem.get()) ps->Play();
}
