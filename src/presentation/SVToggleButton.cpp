#include "presentation/SVToggleButton.h"

#include "platform/FieldVisitor.h"
#include "platform/Prefs.h"

void SVToggleButton::OnCreate() {
    FindImage();
    SetState(!key.empty() && Prefs::HasKey(key) ? Prefs::GetInt(key) > 0 : true);
}

void SVToggleButton::Toggle() {
    SetState(!state);
}

void SVToggleButton::SetState(bool s) {
    state = s;
    ShowSprite(s ? spriteOn : spriteOff);
    // A toggle without a key is a content slip; it still works, unsaved.
    if (!key.empty()) Prefs::SetInt(key, s ? 1 : 0);
}

void SVToggleButton::FindImage() {}

void SVToggleButton::ShowSprite(const std::string& sprite) {
    shownSprite_ = sprite;
}

void SVToggleButton::Fields(FieldVisitor& v) {
    v.Field("spriteOn", spriteOn);
    v.Field("spriteOff", spriteOff);
    v.Field("key", key);
}
