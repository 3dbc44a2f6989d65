#pragma once
// The one directional light: it shines along its object's forward axis and
// casts the soft shadows.
#include "platform/core/Behaviour.h"

class Light : public Behaviour {
  public:
    Rgba color{1, 0.97f, 0.92f, 1};
    float intensity = 1;
    float ambient = 0.45f;
    float shadowStrength = 0.6f;
    static Light* Main();
    void Fields(FieldVisitor& v) override;
};
