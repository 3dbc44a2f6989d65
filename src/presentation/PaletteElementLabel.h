#pragma once
// A UI label on the same scene object, coloured by the palette.
#include "presentation/PaletteElement.h"

class Label;

class PaletteElementLabel : public PaletteElement {
  public:
    Label* tmp = nullptr;

    void OnCreate() override;
    void UpdatePalette() override;
};
