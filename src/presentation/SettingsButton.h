#pragma once
// The settings panel: a button that fades the sound, vibration and info
// buttons in and out. Any screen change closes it.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

#include <array>

class SettingsButton : public Behaviour {
public:
    Ref<GameObject> soundButton;
    Ref<GameObject> vibrationButton;
    Ref<GameObject> infoButton;
    bool state = true; // open

    // Bound to the settings button.
    void ToggleSettings();
    // Also called with false by the screen state machine on every change.
    void SetToggle(bool value);

    void OnCreate() override;
    void Fields(FieldVisitor& v) override;

private:
    std::array<GameObject*, 3> Buttons() const;
    void Open();
    Sequence Close();
    static void SetAlpha(GameObject& button, float alpha);
    static void FadeAlpha(GameObject& button, float alpha, float seconds);

    SequenceHandle closing_ = 0;
};
