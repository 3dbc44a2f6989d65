/*
 * Turns presses into onClick and animates the object's scale and tint. PointerDown and PointerUp
 * only change the press state; OnFrame eases press_ and pop_ from it, and ApplyLook applies them
 * to the scale OnStart recorded.
 */
#include "platform/ui/Button.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

void Button::Fields(FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("pressedScale", pressedScale);
    v.Field("disabledAlpha", disabledAlpha);
    v.Field("targetGraphic", targetGraphic);
    v.Field("backKey", backKey);
}

void Button::OnStart() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().Get<Graphic>());
    baseScale_ = gameObject().localScale;
    started_ = true;
}

void Button::PointerDown() {
    if (!interactable) return;
    pressed_ = true;
}

void Button::PointerUp(bool over) {
    if (!pressed_) return;
    pressed_ = false;
    pop_ = 1;
    if (over) Click();
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Raise();
}

void Button::OnDisable() {
    pressed_ = false;
    press_ = pop_ = 0;
    // Before OnStart, baseScale_ is still 1 and would overwrite the object's own scale.
    if (started_) gameObject().localScale = baseScale_;
}

void Button::OnFrame() {
    // Feedback runs on real time, so it still answers while the game is paused.
    const float dt = Time::Now().unscaledDeltaTime;
    const float target = pressed_ ? 1.0f : 0.0f;
    // Closes half the gap in a 1/60 s frame; the cap at 1 keeps a long frame from overshooting.
    press_ += (target - press_) * std::min(1.0f, dt * 30.0f);
    pop_ = std::max(0.0f, pop_ - dt * 5.0f);
    ApplyLook();
}

void Button::ApplyLook() {
    if (!started_) return;
    // Zero at both ends of the 0.2 s pop, so the scale never jumps; halfway it adds 0.03.
    const float pop = std::sin(pop_ * 3.14159265f) * 0.06f * pop_;
    const float s = 1.0f + (pressedScale - 1.0f) * press_ + pop;
    gameObject().localScale = baseScale_ * s;
    if (Graphic* g = targetGraphic.get()) g->tint = glm::vec4(1, 1, 1, interactable ? 1.0f : disabledAlpha);
}
