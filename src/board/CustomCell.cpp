/*
 * Keeps a button's pressed flag and its animator in step, and lowers buttons through a half-second
 * sequence.
 */
#include "board/CustomCell.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"

void CustomCell::OnCreate() {
    animator = Ref<Animator>(gameObject().GetInChildren<Animator>());
}

bool CustomCell::SetPressState(bool state) {
    // Told before the early return, so a call that changes nothing still brings the animator into
    // line with the state.
    if (Animator* a = animator.get()) a->SetBool("state", state);
    if (isPressed == state) return false;
    isPressed = state;
    return true;
}

void CustomCell::HideButtons(const World& world) {
    for (CustomCell* cell : world.FindAll<CustomCell>())
        cell->StartSequence(cell->Sink());
}

Sequence CustomCell::Sink() {
    const float began = Time::GameTime();
    while (Time::GameTime() - began < 0.5f) {
        gameObject().SetPosition(gameObject().Position() - Vec3(0, Time::FrameTime(), 0));
        co_await NextFrame();
    }
}
