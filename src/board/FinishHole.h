#pragma once
// A hole in the floor that ordinary bricks drop into. It presses its plates,
// plays its particles, and spreads a wave of flipping floor tiles out from
// itself, one ring per brick that arrives.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <vector>

class Animator;
class FloorCell;
class ParticleSystem;
class World;

class FinishHole : public Behaviour {
  public:
    std::vector<Ref<FloorCell>> nextToFlip;
    Ref<ParticleSystem> finishParticles;
    Ref<ParticleSystem> brickParticles;
    Ref<ParticleSystem> crystalParticles;
    std::vector<Ref<GameObject>> presses;
    Ref<Animator> animator;
    Ref<GameObject> eastSubWall;
    Ref<GameObject> southSubWall;
    int flipQueue = 0;

    void LaunchPress();
    void EmitCrystal();
    // The tile under the hole turns over when a brick lands in it.
    void FlipFloorUnder();

    // Each acts on every hole of `world`.
    static void UpdateParticlesColor(const World& world, const Rgba& color);
    static void EmitHoleParticles(const World& world);
    static void FlipAllFloor(const World& world);
    // One burst of 150 finish particles in all, shared out between the holes.
    static void ShareFinishParticles(const World& world);

    // Rule state (see RuleState.h): none; a hole only ever takes what rests on it.
    template <class V> void RuleState(V& v) {
        v.Unkept(nextToFlip), v.Unkept(finishParticles), v.Unkept(brickParticles), v.Unkept(crystalParticles);
        v.Unkept(presses), v.Unkept(animator), v.Unkept(eastSubWall), v.Unkept(southSubWall),
            v.Unkept(flipQueue);
    }

    void Fields(FieldVisitor& v) override;
    void OnStart() override;

  private:
    Sequence SetUp();
    void HideFloorUnder();
    void MergePits();
    void ShowPressPlates();
    void FlipRing();
    FloorCell* FloorCellUnder() const;
};
