#pragma once
// The colour palettes of the interface. The level picks a palette (its
// number mod 5); every registered palette element then recolours itself
// with the colour at its index in that palette.
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

#include <vector>

class PaletteElement;

class PaletteManager : public Behaviour {
  public:
    struct ColorBlock {
        std::vector<Rgba> colors;
    };

    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<PaletteManager> instance;
        int currentPalette = 0;
        std::vector<Ref<PaletteElement>> allElements;
    };
    static State& Of(World& world);

    std::vector<ColorBlock> colors;

    // Content lists the palettes as one flat list of colours and how many of
    // them each palette takes, in order.
    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

    static void SetPalette(World& world, int index);
    // White without a manager or palettes; otherwise the current palette's
    // colour, both indices wrapping.
    static Rgba GetColor(World& world, int index);
    static void InitElement(World& world, PaletteElement& element);
    static void RemoveElement(World& world, PaletteElement& element);
};
