/*
 * Switches a behaviour on and off and hands its timed work to the world's sequences, filed under
 * the behaviour so that it can all be stopped together.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/World.h"

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so PropagateActivation can honour it when the object next
    // becomes active.
    if (!gameObject_->ActiveInHierarchy() || gameObject_->IsDestroyed()) return;
    if (enabled)
        world().RunEnable(*this);
    else
        world().RunDisable(*this);
}

SequenceHandle Behaviour::StartSequence(Sequence seq) {
    if (IsDestroyed()) return 0;
    return world().sequences().Start(this, std::move(seq));
}

void Behaviour::StopSequence(SequenceHandle handle) {
    world().sequences().Stop(handle);
}
void Behaviour::StopAllSequences() {
    world().sequences().StopAllOf(this);
}
bool Behaviour::IsSequenceRunning(SequenceHandle handle) const {
    return world().sequences().IsRunning(handle);
}

namespace {
// Parameters are taken by value so the coroutine frame keeps `fn` alive after Invoke returns.
Sequence DelayedCall(std::function<void()> fn, double seconds, bool realTime) {
    co_await (realTime ? RealSeconds(seconds) : Seconds(seconds));
    fn();
}
} // namespace

SequenceHandle Behaviour::Invoke(std::function<void()> fn, double seconds, bool realTime) {
    return StartSequence(DelayedCall(std::move(fn), seconds, realTime));
}
