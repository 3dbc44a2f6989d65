/*
 * Keeps the element registered with PaletteManager from creation to destruction; registering
 * applies no colour, so OnEnable calls the virtual UpdatePalette itself.
 */
#include "presentation/PaletteElement.h"

#include "platform/core/FieldVisitor.h"
#include "presentation/PaletteManager.h"

void PaletteElement::Fields(FieldVisitor& v) {
    v.Field("colorIndex", colorIndex);
}

void PaletteElement::OnCreate() {
    PaletteManager::InitElement(world(), *this);
}

void PaletteElement::OnEnable() {
    UpdatePalette();
}

void PaletteElement::OnDestroy() {
    PaletteManager::RemoveElement(world(), *this);
}
