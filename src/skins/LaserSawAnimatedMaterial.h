#pragma once
// Cycles the texture of the laser saws' shared material every 0.06 s of
// real time. Every laser saw model carries one; only the first one alive
// animates, since they all share the material.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

class Material;

class LaserSawAnimatedMaterial : public Behaviour {
  public:
    static inline Ref<LaserSawAnimatedMaterial> instance;
    Material* material = nullptr;
    std::vector<std::string> textures;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

  private:
    Sequence Animate();
};
