#pragma once
// The settings panel's info button: shows and hides a small panel with the
// game's version and credits. The panel is the button's child, so it goes
// when the settings close.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Label;

class InfoButton : public Behaviour {
  public:
    Ref<GameObject> panel;
    Ref<Label> versionLabel;

    // Bound to the button.
    void Toggle();

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override;
};
