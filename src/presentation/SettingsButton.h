#pragma once
// The settings panel: a button that fades the sound, vibration, info and
// access buttons in and out. Any screen change closes it, and so does the back key
// while it is open.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <array>

class Image;

class SettingsButton : public Behaviour {
  public:
    Ref<Image> soundButton;
    Ref<Image> vibrationButton;
    Ref<Image> infoButton;
    Ref<Image> accessButton;
    bool state = true; // open

    // Bound to the settings button.
    void ToggleSettings();
    // Also called with false by the screen state machine on every change.
    void SetToggle(bool value);

    void OnCreate() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;

  private:
    std::array<Image*, 4> Buttons() const;
    void BindButton();
    void Open();
    Sequence Close();

    SequenceHandle closing_ = 0;
};
