#pragma once
// A key on the floor: the first brick over it opens every door of the level.
#include "platform/core/Behaviour.h"

class Collider;

class DoorKey : public Behaviour {
  public:
    // No state of its own: the board's doors and the key's active flag say it all.
    template <class V> void RuleState(V&) {}

    void OnTriggerContact(Collider& other) override;
};
