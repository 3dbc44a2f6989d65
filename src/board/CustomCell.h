#pragma once
// A floor button that a brick presses by coming to rest on it. The kinds of
// button say what a press does.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;
class World;

class CustomCell : public Behaviour {
  public:
    bool isPressed = false;
    Ref<Animator> animator;

    // True when the pressed state changed.
    virtual bool SetPressState(bool state);
    // Sinks every button of the world by about half a unit.
    static void HideButtons(const World& world);

    // Rule state (see RuleState.h): pressed or not, which its animator follows.
    template <class V> void RuleState(V& v) { v.KeptBySnapshot(isPressed), v.Unkept(animator); }

    void OnCreate() override;

  private:
    Sequence Sink();
};
