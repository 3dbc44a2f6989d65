#pragma once
// Cycles the texture of the laser saws' shared material every 0.06 s of
// real time. Every laser saw model carries one; only the first one alive
// animates, since they all share the material.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <string>
#include <vector>

class Material;

class LaserSawAnimatedMaterial : public Behaviour {
  public:
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<LaserSawAnimatedMaterial> instance;
    };
    static State& Of(World& world);

    Material* material = nullptr;
    std::vector<std::string> textures;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

  private:
    Sequence Animate();
};
