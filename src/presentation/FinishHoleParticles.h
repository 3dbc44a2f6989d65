#pragma once
// Owns the particle effect of the level's finish celebration so that it
// can be started from anywhere; the last one created is the one played.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class ParticleSystem;

class FinishHoleParticles : public Behaviour {
  public:
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<ParticleSystem> particleSystem;
    };
    static State& Of(World& world);

    static void EmitHoleParticles(World& world);
    void OnCreate() override;
};
