#pragma once
// A row of the settings panel that shows one of the access settings and
// moves it on when pressed (on and off swap, the text size goes round).
// Its label's text is a localised pattern ("Marks beside colours: {0}")
// filled with the setting's value.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "presentation/AccessSettings.h"

#include <string>

class Label;

class AccessSettingButton : public Behaviour {
  public:
    AccessSettings::Setting setting = AccessSettings::Setting::Marks;
    Ref<Label> label;
    std::string textKey;

    // What the label says for the setting as it stands.
    std::string Text() const;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;

  private:
    void Refresh();
};
