#pragma once
// A text label on a screen. The drawing comes with the screens; the levels
// only need to set and read what it shows.
#include "platform/Behaviour.h"

#include <string>

class TextLabel : public Behaviour {
  public:
    std::string text;

    void Fields(FieldVisitor& v) override;
};
