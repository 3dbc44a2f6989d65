#pragma once
// A per-brick skin behaviour: applying a brick skin puts a copy of its
// template under every ordinary brick, after telling the copies already there
// to undo their changes and go. Each kind changes the brick a little (rolls
// it, turns it, recolours it, hides its trail).
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Brick;

class SkinCustomActions : public Behaviour {
  public:
    virtual void Initialize(Brick& brick);
    // Undoes what Initialize changed, then removes this copy.
    virtual void RevertChanges();

    void OnCreate() override;
    void OnDestroy() override;

    // The brick's own trail: its child named "Trail", else the object of its
    // first particle effect. Trail skins replace the effect inside it, so
    // hiding it hides whichever trail the brick wears.
    static GameObject* StandardTrail(Brick& brick);

  protected:
    Ref<Brick> brick_;

  private:
    bool reverted_ = false;
};
