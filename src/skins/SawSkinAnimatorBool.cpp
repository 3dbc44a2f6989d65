/*
 * Listens to the parent saw's cut event and turns each cut into a timed pulse of an animator flag.
 * OnCreate finds the animator and the saw, and OnDestroy ends the listening.
 */
#include "skins/SawSkinAnimatorBool.h"

#include "board/Saw.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/Animator.h"

void SawSkinAnimatorBool::OnCreate() {
    animator = Ref<Animator>(gameObject().Get<Animator>());
    if (Animator* a = animator.get()) a->SetBool("param", false);
    saw = Ref<Saw>(gameObject().GetInParent<Saw>());
    if (Saw* s = saw.get()) s->onSliced.AddListener([this] { OnSlice(); }, this);
}

void SawSkinAnimatorBool::OnDestroy() {
    if (Saw* s = saw.get()) s->onSliced.RemoveListenersOf(this);
}

void SawSkinAnimatorBool::OnSlice() {
    // A cut during the wait starts the wait again.
    StopAllSequences();
    StartSequence(Pulse());
}

Sequence SawSkinAnimatorBool::Pulse() {
    if (Animator* a = animator.get()) a->SetBool("param", true);
    // The animator is looked up again after the wait, since it may be gone by then.
    co_await Seconds(time);
    if (Animator* a = animator.get()) a->SetBool("param", false);
}

void SawSkinAnimatorBool::Fields(FieldVisitor& v) {
    v.Field("time", time);
}
