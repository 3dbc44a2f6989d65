#pragma once
// Keeps its scene object (and everything under it) across scene loads.
#include "platform/core/Behaviour.h"

class DontDestroyOnLoadBehaviour : public Behaviour {
  public:
    void OnCreate() override;
};
