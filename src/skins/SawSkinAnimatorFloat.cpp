/*
 * Turns the parent saw's cut event into a timed change of an animator speed. OnCreate sets the
 * idle speed and starts listening, and OnDestroy ends the listening.
 */
#include "skins/SawSkinAnimatorFloat.h"

#include "board/Saw.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Animator.h"

void SawSkinAnimatorFloat::OnCreate() {
    animator = Ref<Animator>(gameObject().Get<Animator>());
    if (Animator* a = animator.get()) a->SetFloat("animspeed", speeds.x);
    saw = Ref<Saw>(gameObject().GetInParent<Saw>());
    if (Saw* s = saw.get()) s->onSliced.AddListener([this] { OnSlice(); }, this);
}

void SawSkinAnimatorFloat::OnDestroy() {
    if (Saw* s = saw.get()) s->onSliced.RemoveListenersOf(this);
}

void SawSkinAnimatorFloat::OnSlice() {
    // Ending the earlier pulse keeps its pending return to idle speed from cutting the new pulse
    // short.
    StopAllSequences();
    StartSequence(Pulse());
}

Sequence SawSkinAnimatorFloat::Pulse() {
    if (Animator* a = animator.get()) a->SetFloat("animspeed", speeds.y);
    co_await Seconds(0.5);
    if (Animator* a = animator.get()) a->SetFloat("animspeed", speeds.x);
}

void SawSkinAnimatorFloat::Fields(FieldVisitor& v) {
    v.Field("speeds", speeds);
}
