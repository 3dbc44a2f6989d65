#pragma once
// Draws the object's MeshFilter mesh with a shared material. `color`
// multiplies the material colour for this object only, so that palettes and
// skins can share one material and still tint single objects.
#include "platform/core/Behaviour.h"

class Material;

class MeshRenderer : public Behaviour {
  public:
    Material* material = nullptr;
    Rgba color{};
    bool castShadows = true;
    void Fields(FieldVisitor& v) override;
};
