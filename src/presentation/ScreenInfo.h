#pragma once
// Shows the screen's metrics in the label on its object, for developers
// checking how a device reports itself.
#include "platform/core/Behaviour.h"

#include <string>

class ScreenInfo : public Behaviour {
  public:
    // The text shown: size, the display's own resolution, density and pixel scale.
    static std::string Describe();
    void OnCreate() override;
};
