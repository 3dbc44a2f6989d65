#pragma once
// Spins its object about the vertical axis at 100 degrees a second.
#include "platform/core/Behaviour.h"

class Rotate : public Behaviour {
  public:
    Vec3 angle{0.0f}; // Euler angles in degrees

    void OnCreate() override;
    void OnFrame() override;
};
