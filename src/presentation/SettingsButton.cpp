#include "presentation/SettingsButton.h"

#include "platform/FieldVisitor.h"

namespace {
// Fades ignore the time scale, so the panel answers even in a paused game.
constexpr float kFadeSeconds = 0.25f;
} // namespace

void SettingsButton::OnCreate() {
    for (GameObject* b : Buttons())
        if (b) SetAlpha(*b, 0);
    SetToggle(!state);
}

void SettingsButton::ToggleSettings() {
    SetToggle(!state);
}

void SettingsButton::SetToggle(bool value) {
    state = value;
    if (value) {
        Open();
        return;
    }
    if (gameObject().ActiveInHierarchy()) closing_ = StartSequence(Close());
}

std::array<GameObject*, 3> SettingsButton::Buttons() const {
    return {soundButton.get(), vibrationButton.get(), infoButton.get()};
}

void SettingsButton::Open() {
    // A close still under way would hide the buttons just shown.
    if (closing_ != 0) StopSequence(closing_);
    closing_ = 0;
    for (GameObject* b : Buttons()) {
        if (!b) continue;
        b->SetActive(true);
        SetAlpha(*b, 0);
        FadeAlpha(*b, 1, kFadeSeconds);
    }
}

Sequence SettingsButton::Close() {
    for (GameObject* b : Buttons())
        if (b) FadeAlpha(*b, 0, kFadeSeconds);
    co_await Seconds(kFadeSeconds);
    for (GameObject* b : Buttons())
        if (b) b->SetActive(false);
    closing_ = 0;
}

// The panel's pictures belong to the UI toolkit; until its images are on
// the buttons there is nothing to fade, only objects to show and hide.
void SettingsButton::SetAlpha(GameObject&, float) {}
void SettingsButton::FadeAlpha(GameObject&, float, float) {}

void SettingsButton::Fields(FieldVisitor& v) {
    v.Field("soundButton", soundButton);
    v.Field("vibrationButton", vibrationButton);
    v.Field("infoButton", infoButton);
    v.Field("state", state);
}
