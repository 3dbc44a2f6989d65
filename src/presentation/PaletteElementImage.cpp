/*
 * Looks its image up before the base registers it, so a palette change reaches a ready element.
 */
#include "presentation/PaletteElementImage.h"

#include "platform/ui/Image.h"
#include "presentation/PaletteManager.h"

void PaletteElementImage::OnCreate() {
    image = gameObject().Get<Image>();
    PaletteElement::OnCreate();
}

void PaletteElementImage::UpdatePalette() {
    if (image) image->color = PaletteManager::GetColor(world(), colorIndex);
}
