/*
 * Holds the palettes and pushes a change of palette out to the registered elements. SetPalette
 * stores the index, then calls each element's UpdatePalette, which comes back through GetColor for
 * its colour. The index and the element list live in the per-world State, so both work before a
 * manager exists; GetColor then answers white.
 */
#include "presentation/PaletteManager.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "presentation/PaletteElement.h"

#include <algorithm>

namespace {
// Indices are meant to be non-negative; a negative one still lands inside the list.
std::size_t WrapIndex(int index, std::size_t count) {
    const int n = static_cast<int>(count);
    // With a count of 5, index -1 gives (-1 + 5) % 5 = 4 and index 7 gives (2 + 5) % 5 = 2. A
    // count of zero would divide by zero, so GetColor tests for empty lists first.
    return static_cast<std::size_t>(((index % n) + n) % n);
}
} // namespace

PaletteManager::State& PaletteManager::Of(World& world) {
    return world.System<State>();
}

void PaletteManager::Fields(FieldVisitor& v) {
    std::vector<Rgba> flat;
    std::vector<int> sizes;
    // Flattened first, so the visitor is handed the present palettes and whatever it leaves in the
    // two lists is what gets rebuilt.
    for (const ColorBlock& block : colors) {
        flat.insert(flat.end(), block.colors.begin(), block.colors.end());
        sizes.push_back(static_cast<int>(block.colors.size()));
    }
    v.Field("colors", flat);
    v.Field("colorsPerPalette", sizes);
    // Rebuild the blocks; colours past the listed sizes make one more palette,
    // and an empty size is skipped, so every palette holds at least one colour.
    colors.clear();
    std::size_t next = 0;
    for (const int size : sizes) {
        // Never takes more than is left: 5 colours with sizes 2 and 4 give palettes of 2 and 3. A
        // negative size counts as 0.
        const std::size_t take =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(size, 0)), flat.size() - next);
        if (take == 0) continue;
        colors.push_back({{flat.begin() + static_cast<std::ptrdiff_t>(next),
                           flat.begin() + static_cast<std::ptrdiff_t>(next + take)}});
        next += take;
    }
    if (next < flat.size())
        colors.push_back({{flat.begin() + static_cast<std::ptrdiff_t>(next), flat.end()}});
}

void PaletteManager::OnCreate() {
    State& s = Of(world());
    // The first manager stays; a later one destroys its own object and must return before it
    // replaces the instance.
    if (s.instance && s.instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    s.instance = Ref<PaletteManager>(this);
    world().KeepAcrossLoads(gameObject());
}

void PaletteManager::SetPalette(World& world, int index) {
    State& s = Of(world);
    // Stored before the loop, because the elements read it through GetColor while they recolour.
    s.currentPalette = index;
    // A copy: an element may register or leave while it recolours.
    const std::vector<Ref<PaletteElement>> elements = s.allElements;
    for (const Ref<PaletteElement>& e : elements)
        if (e) e->UpdatePalette();
}

Rgba PaletteManager::GetColor(World& world, int index) {
    State& s = Of(world);
    const Rgba white{1, 1, 1, 1};
    if (!s.instance || s.instance->colors.empty()) return white;
    const ColorBlock& block = s.instance->colors[WrapIndex(s.currentPalette, s.instance->colors.size())];
    if (block.colors.empty()) return white;
    return block.colors[WrapIndex(index, block.colors.size())];
}

void PaletteManager::InitElement(World& world, PaletteElement& element) {
    State& s = Of(world);
    // Registering also drops entries whose element is gone, which keeps the list from growing
    // across scenes.
    std::erase_if(s.allElements, [](const Ref<PaletteElement>& e) { return !e; });
    s.allElements.push_back(Ref<PaletteElement>(&element));
}

void PaletteManager::RemoveElement(World& world, PaletteElement& element) {
    State& s = Of(world);
    std::erase_if(s.allElements, [&](const Ref<PaletteElement>& e) { return !e || e.get() == &element; });
}
