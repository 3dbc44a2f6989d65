#pragma once
// A cell whose spikes rise and fall with every counted move. A figure that
// stands wholly on raised spikes when a move ends sinks into them.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <vector>

class Animator;
class Collider;
class ParticleSystem;
class World;

class SpikeCell : public Behaviour {
  public:
    bool isOpen = false;
    Ref<Animator> animator;
    Ref<GameObject> eastSubWall;
    Ref<ParticleSystem> particleSystem;

    // The cells of the world's board still in the game.
    static const std::vector<Ref<SpikeCell>>& ActiveCells(const World& world);

    void OnNewMove();
    // Takes the cell out of the game for the rest of the level, lowered.
    void DisableSpikeCell();

    // Rule state (see RuleState.h): raised or not, which its animator follows.
    template <class V> void RuleState(V& v) {
        v.KeptBySnapshot(isOpen), v.Kept(disabled_);
        v.Unkept(animator), v.Unkept(eastSubWall), v.Unkept(particleSystem);
    }

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnTriggerContact(Collider& other) override;
    void OnDestroy() override;

  private:
    friend class BoardSnapshot;
    void HideFloorUnder();
    void OpenPits();
    bool disabled_ = false;
};
