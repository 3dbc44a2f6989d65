/*
 * On creation, swaps the label's key for the string LocalizationManager returns; without a label
 * nothing happens.
 */
#include "presentation/LocalizedText.h"

#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"

void LocalizedText::OnCreate() {
    text = gameObject().Get<Label>();
    UpdateText();
}

void LocalizedText::UpdateText() {
    if (text) text->SetText(LocalizationManager::GetLocalizedString(world(), text->text));
}
