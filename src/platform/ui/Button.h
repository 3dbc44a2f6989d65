#pragma once
// A tappable control: a tap that starts and ends on it raises `onClick`.
// While held it shrinks a little, and it pops back when let go; when not
// interactable it is dimmed and ignores taps.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class Graphic;

class Button : public Behaviour {
  public:
    bool interactable = true;
    float pressedScale = 0.92f;
    float disabledAlpha = 0.5f;
    Ref<Graphic> targetGraphic; // the Graphic on the same object when not set
    // The back key (Esc, a gamepad's B) presses this control: a screen's
    // back, close or no-thanks.
    bool backKey = false;
    Event<> onClick;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed_; }

    // Called by the UI input step.
    void PointerDown();
    void PointerUp(bool over);
    // Raises onClick as a tap would (when interactable).
    void Click();

    void Fields(FieldVisitor& v) override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

  private:
    void ApplyLook();
    bool pressed_ = false;
    float press_ = 0; // 0 at rest, 1 fully pressed
    float pop_ = 0;   // the brief overshoot after a release
    Vec3 baseScale_{1.0f};
    bool started_ = false;
};
