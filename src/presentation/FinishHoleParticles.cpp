#include "presentation/FinishHoleParticles.h"

#include "platform/render/ParticleSystem.h"

Ref<ParticleSystem> FinishHoleParticles::particleSystem;

void FinishHoleParticles::OnCreate() {
    particleSystem = Ref<ParticleSystem>(gameObject().Get<ParticleSystem>());
}

void FinishHoleParticles::EmitHoleParticles() {
    if (ParticleSystem* ps = particleSystem.get()) ps->Play();
}
