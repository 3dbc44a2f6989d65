/*
 * Looks its label up before registering through the base; with no label, UpdatePalette leaves
 * everything alone.
 */
#include "presentation/PaletteElementLabel.h"

#include "platform/ui/Label.h"
#include "presentation/PaletteManager.h"

void PaletteElementLabel::OnCreate() {
    tmp = gameObject().Get<Label>();
    PaletteElement::OnCreate();
}

void PaletteElementLabel::UpdatePalette() {
    if (tmp) tmp->color = PaletteManager::GetColor(world(), colorIndex);
}
