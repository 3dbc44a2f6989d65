#pragma once
// Makes the outline of one font material breathe: its dilation swings
// between 0.5 and 1.0 and back once a second, on game time.
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

class Material;

class DynamicFontsManager : public Behaviour {
  public:
    static constexpr const char* kUnderlayDilate = "_UnderlayDilate";
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<DynamicFontsManager> instance;
    };
    static State& Of(World& world);

    Material* dMat = nullptr;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    static float UnderlayDilation(float gameTime);
    // Rises from 0 to `length` and falls back, linearly, with period 2 * length.
    static float PingPong(float t, float length);

  private:
    Sequence Animate();
};
