#pragma once
// The vibration setting: the device vibration flag every tap checks.
#include "presentation/SVToggleButton.h"

class VibrationToggleButton : public SVToggleButton {
  public:
    void SetState(bool s) override;
};
