#pragma once
// The bonus gauge: a row of cups filled up to the progress towards the next
// challenge, with a marker on the next cup to win. Its children, in order,
// are the cup slots and, last, the marker; each slot's child 0 is the filled
// cup and child 1 the empty one.
#include "platform/core/Behaviour.h"

class Cupbar : public Behaviour {
  public:
    static constexpr float kFadeSeconds = 1.0f;
    void SetValue(int value);

  private:
    void FillSlots(int value, int slots);
    void PlaceMarker(int value, int slots);
};
