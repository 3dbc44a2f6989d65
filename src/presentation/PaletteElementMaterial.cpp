/*
 * Writes the palette's colour into the material object itself, so whatever shares that material
 * changes with it.
 */
#include "presentation/PaletteElementMaterial.h"

#include "platform/content/Material.h"
#include "platform/core/FieldVisitor.h"
#include "presentation/PaletteManager.h"

void PaletteElementMaterial::Fields(FieldVisitor& v) {
    // The base call keeps colorIndex among the fields.
    PaletteElement::Fields(v);
    v.Field("material", material);
}

void PaletteElementMaterial::UpdatePalette() {
    if (material) material->color = PaletteManager::GetColor(world(), colorIndex);
}
