#include "presentation/SettingsButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {
// Fades ignore the time scale, so the panel answers even in a paused game.
constexpr float kFadeSeconds = 0.25f;
} // namespace

void SettingsButton::OnCreate() {
    BindButton();
    for (Image* b : Buttons())
        if (b) b->SetAlpha(0);
    SetToggle(!state);
}

void SettingsButton::BindButton() {
    if (Button* button = gameObject().Get<Button>())
        button->onClick.AddListener([this] { ToggleSettings(); }, this);
}

void SettingsButton::OnDestroy() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.RemoveListenersOf(this);
}

void SettingsButton::ToggleSettings() {
    SetToggle(!state);
}

void SettingsButton::SetToggle(bool value) {
    state = value;
    // Open, the panel is what the back key closes first, before home asks to quit.
    if (Button* button = gameObject().Get<Button>()) button->backKey = value;
    if (value) {
        Open();
        return;
    }
    // A close already fading is replaced, not left running untracked: it would hide a panel opened after it.
    if (closing_ != 0) StopSequence(closing_);
    closing_ = 0;
    if (gameObject().ActiveInHierarchy()) closing_ = StartSequence(Close());
}

std::array<Image*, 4> SettingsButton::Buttons() const {
    return {soundButton.get(), vibrationButton.get(), infoButton.get(), accessButton.get()};
}

void SettingsButton::Open() {
    // A close still under way would hide the buttons just shown.
    if (closing_ != 0) StopSequence(closing_);
    closing_ = 0;
    for (Image* b : Buttons()) {
        if (!b) continue;
        b->gameObject().SetActive(true);
        b->SetAlpha(0);
        b->CrossFadeAlpha(1, kFadeSeconds, true);
    }
}

Sequence SettingsButton::Close() {
    for (Image* b : Buttons())
        if (b) b->CrossFadeAlpha(0, kFadeSeconds, true);
    co_await Seconds(kFadeSeconds);
    // Looked up again: a button may have gone while the panel faded.
    for (Image* b : Buttons())
        if (b) b->gameObject().SetActive(false);
    closing_ = 0;
}

void SettingsButton::Fields(FieldVisitor& v) {
    v.Field("soundButton", soundButton);
    v.Field("vibrationButton", vibrationButton);
    v.Field("infoButton", infoButton);
    v.Field("accessButton", accessButton);
    v.Field("state", state);
}
