#pragma once
// Turns each puzzle cube a random number of quarter turns about its
// vertical axis and hides the brick's plain trail.
#include "platform/core/Ref.h"
#include "skins/SkinCustomActions.h"

class RubikSkinCustomActions : public SkinCustomActions {
  public:
    Ref<GameObject> t;
    Ref<GameObject> defaultTrail;

    void Initialize(Brick& brick) override;
    void RevertChanges() override;
};
