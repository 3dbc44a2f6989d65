#pragma once
// The colour palettes of the interface. The level picks a palette (its
// number mod 5); every registered palette element then recolours itself
// with the colour at its index in that palette.
#include "platform/core/Behaviour.h"

#include <vector>

class PaletteElement;

class PaletteManager : public Behaviour {
  public:
    struct ColorBlock {
        std::vector<Rgba> colors;
    };

    static inline Ref<PaletteManager> instance;
    static inline int currentPalette = 0;
    static inline std::vector<Ref<PaletteElement>> allElements;

    std::vector<ColorBlock> colors;

    // Content lists the palettes as one flat list of colours and how many of
    // them each palette takes, in order.
    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    static void SetPalette(int index);
    // White without a manager or palettes; otherwise the current palette's
    // colour, both indices wrapping.
    static Rgba GetColor(int index);
    static void InitElement(PaletteElement& element);
    static void RemoveElement(PaletteElement& element);
};
