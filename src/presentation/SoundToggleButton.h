#pragma once
// The sound setting: on is full listener volume, off is silence.
#include "presentation/SVToggleButton.h"

class SoundToggleButton : public SVToggleButton {
  public:
    void SetState(bool s) override;
};
