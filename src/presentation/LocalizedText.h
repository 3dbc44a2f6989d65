#pragma once
// A label whose content text is a key: when created it shows the looked-up
// text instead, for good.
#include "platform/core/Behaviour.h"

class Label;

class LocalizedText : public Behaviour {
  public:
    Label* text = nullptr;

    void OnCreate() override;
    // Looks the label's current text up as a key; a second call would look
    // the text itself up.
    void UpdateText();
};
