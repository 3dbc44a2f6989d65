#pragma once
// Whether a world's particle effects make and move particles. A world that
// nothing draws and nothing reads particles from (the solver's) turns it
// off: no rule looks at a particle, and simulating them is a good part of
// playing a swipe.
#include "platform/core/WorldSystem.h"

class ParticleSimulation : public WorldSystem {
  public:
    bool enabled = true;
};
