#pragma once
// A key on the floor: the first brick over it opens every door of the level.
#include "platform/core/Behaviour.h"

class Collider;

class DoorKey : public Behaviour {
  public:
    void OnTriggerContact(Collider& other) override;
};
