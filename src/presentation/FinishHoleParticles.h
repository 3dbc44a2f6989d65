#pragma once
// Owns the particle effect of the level's finish celebration so that it
// can be started from anywhere; the last one created is the one played.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class ParticleSystem;

class FinishHoleParticles : public Behaviour {
  public:
    static Ref<ParticleSystem> particleSystem;
    static void EmitHoleParticles();
    void OnCreate() override;
};
