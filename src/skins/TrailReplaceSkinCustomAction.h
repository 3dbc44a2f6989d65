#pragma once
// Hides the brick's plain trail while its skin is shown; whatever the skin's
// template carries besides (its own effect) stays.
#include "platform/core/Ref.h"
#include "skins/SkinCustomActions.h"

class TrailReplaceSkinCustomAction : public SkinCustomActions {
  public:
    Ref<GameObject> defaultTrail;

    void Initialize(Brick& brick) override;
    void RevertChanges() override;
};
