#pragma once
// A cell whose spikes rise and fall with every counted move. A figure that
// stands wholly on raised spikes when a move ends sinks into them.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <vector>

class Animator;
class Collider;
class ParticleSystem;

class SpikeCell : public Behaviour {
  public:
    static inline std::vector<Ref<SpikeCell>> activeCells;

    bool isOpen = false;
    Ref<Animator> animator;
    Ref<GameObject> eastSubWall;
    Ref<ParticleSystem> particleSystem;

    static const std::vector<Ref<SpikeCell>>& ActiveCells() { return activeCells; }

    void OnNewMove();
    // Takes the cell out of the game for the rest of the level, lowered.
    void DisableSpikeCell();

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
