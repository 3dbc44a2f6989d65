#include "presentation/InfoButton.h"

#include "platform/core/AppInfo.h"
#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"

void InfoButton::Fields(FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("versionLabel", versionLabel);
}

void InfoButton::OnCreate() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.AddListener([this] { Toggle(); }, this);
    // The version is the build's, so the text is its pattern filled in.
    if (Label* label = versionLabel.get())
        label->SetText(LocalizationManager::Format(
            LocalizationManager::GetLocalizedString(world(), label->text), {AppInfo::Version()}));
}

void InfoButton::OnDestroy() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.RemoveListenersOf(this);
}

// Closed with the settings: it is not open again when they next open.
void InfoButton::OnDisable() {
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void InfoButton::Toggle() {
    if (GameObject* p = panel.get()) p->SetActive(!p->ActiveSelf());
}
