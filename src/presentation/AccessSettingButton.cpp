/*
 * A press advances the setting in AccessSettings, which raises onChanged, and that event makes the
 * button rewrite its label. The press handler never touches the label itself, so a change made
 * elsewhere shows up the same way. Both listeners are registered under this object and removed by
 * it in OnDestroy, as they capture it.
 */
#include "presentation/AccessSettingButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"

void AccessSettingButton::Fields(FieldVisitor& v) {
    v.Field("setting", setting);
    v.Field("label", label);
    v.Field("textKey", textKey);
}

void AccessSettingButton::OnCreate() {
    if (Button* button = gameObject().Get<Button>())
        button->onClick.AddListener([this] { AccessSettings::Of(world()).Advance(setting); }, this);
    AccessSettings::Of(world()).onChanged.AddListener([this] { Refresh(); }, this);
}

void AccessSettingButton::OnDestroy() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.RemoveListenersOf(this);
    AccessSettings::Of(world()).onChanged.RemoveListenersOf(this);
}

void AccessSettingButton::OnEnable() {
    Refresh();
}

std::string AccessSettingButton::Text() const {
    const AccessSettings& s = AccessSettings::Of(world());
    std::string value;
    // A text size of 125 fills the pattern with "125%"; the two switches fill it with the
    // localised word for on or off.
    if (setting == AccessSettings::Setting::TextSize)
        value = std::to_string(s.TextSize()) + "%";
    else
        value = LocalizationManager::GetLocalizedString(
            world(), (setting == AccessSettings::Setting::Marks ? s.Marks() : s.ReducedMotion())
                         ? "settings_on"
                         : "settings_off");
    return LocalizationManager::Format(LocalizationManager::GetLocalizedString(world(), textKey), {value});
}

void AccessSettingButton::Refresh() {
    if (Label* l = label.get()) l->SetText(Text());
}
