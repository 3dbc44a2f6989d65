#pragma once
// A shared material coloured by the palette, so the 3D scene (background,
// walls) follows the same palette as the interface.
#include "presentation/PaletteElement.h"

class Material;

class PaletteElementMaterial : public PaletteElement {
  public:
    Material* material = nullptr;

    void Fields(FieldVisitor& v) override;
    void UpdatePalette() override;
};
