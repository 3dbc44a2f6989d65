#pragma once
// The colour palettes of the interface. Only the selection the levels make
// is here so far; the palettes and the elements they tint come later.
#include "platform/core/Behaviour.h"

class PaletteManager : public Behaviour {
  public:
    static inline Ref<PaletteManager> instance;
    static inline int currentPalette = 0;

    void OnCreate() override;

    static void SetPalette(int index);
};
