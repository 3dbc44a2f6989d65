#include "presentation/SVToggleButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void SVToggleButton::OnCreate() {
    FindImage();
    BindButton();
    SetState(!key.empty() && Prefs::Of(world()).HasKey(key) ? Prefs::Of(world()).GetInt(key) > 0 : true);
}

void SVToggleButton::Toggle() {
    SetState(!state);
}

void SVToggleButton::SetState(bool s) {
    state = s;
    ShowSprite(s ? spriteOn : spriteOff);
    // A toggle without a key is a content slip; it still works, unsaved.
    if (!key.empty()) Prefs::Of(world()).SetInt(key, s ? 1 : 0);
}

void SVToggleButton::FindImage() {
    image = Ref<Image>(gameObject().Get<Image>());
}

// The toggle is its button's only action, so it binds itself rather than
// asking every scene to wire it.
void SVToggleButton::BindButton() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.AddListener([this] { Toggle(); }, this);
}

void SVToggleButton::OnDestroy() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.RemoveListenersOf(this);
}

void SVToggleButton::ShowSprite(const std::string& sprite) {
    if (image) image->sprite = sprite;
}

void SVToggleButton::Fields(FieldVisitor& v) {
    v.Field("spriteOn", spriteOn);
    v.Field("spriteOff", spriteOff);
    v.Field("key", key);
}
