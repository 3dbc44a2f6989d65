#pragma once
// Makes the premium brick skin shimmer: while bricks move, the shared brick
// material cycles through the skin's textures. One copy (the first) animates
// for the whole board; the others only mark their bricks.
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "skins/SkinCustomActions.h"

#include <string>
#include <vector>

class Material;

class PremiumSkinCustomActions : public SkinCustomActions {
  public:
    std::vector<std::string> textures;
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<PremiumSkinCustomActions> firstInstance;
        Material* material = nullptr;
    };
    static State& Of(World& world);

    void Initialize(Brick& brick) override;
    void RevertChanges() override;
    void Fields(FieldVisitor& v) override;

  private:
    Sequence Animate();
};
