#pragma once
// A UI image on the same scene object, coloured by the palette.
#include "presentation/PaletteElement.h"

class Image;

class PaletteElementImage : public PaletteElement {
  public:
    Image* image = nullptr;

    void OnCreate() override;
    void UpdatePalette() override;
};
