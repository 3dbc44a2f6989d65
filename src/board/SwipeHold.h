#pragma once
// Put on a screen laid over a level (a prompt, an offer, a dialog): while
// it is shown the board behind takes no swipes, so a drag across its
// controls never moves a brick or starts the level.
#include "platform/core/Behaviour.h"

class SwipeHold : public Behaviour {
  public:
    template <class V> void RuleState(V&) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
