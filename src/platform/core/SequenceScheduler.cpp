/*
 * Keeps one record per started sequence and moves it from wait to wait. Resume makes a record
 * current and runs its coroutine; a wait reached on the way reports back through SuspendCurrent,
 * which notes what the record waits for, and a frame point later resumes the records whose wait
 * matches. A record that ends or is stopped is first marked finished and erased afterwards by
 * Collect, because its coroutine may still be on the call stack. Waits tied to the frame count
 * pass only once that count has advanced.
 */
#include "platform/core/SequenceScheduler.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <exception>

struct SequenceScheduler::Record {
    SequenceHandle handle = 0;
    const Behaviour* owner = nullptr;
    Sequence::Handle root;
    // The innermost suspended coroutine, which may be a child's frame; root stays the outermost
    // one, the frame to destroy.
    std::coroutine_handle<> resumeAt;
    WaitKind wait = WaitKind::None;
    // Measured on the game or the real clock, depending on the wait's kind.
    double until = 0;
    std::uint64_t sinceFrame = 0;
    bool running = false;
    bool finished = false;

    void DestroyFrames() {
        // A child Sequence held as a temporary or local in its parent's frame is destroyed along
        // with that frame, so destroying the root takes such children too.
        if (root) root.destroy();
        root = {};
        finished = true;
    }
};

namespace {
// The record being resumed; waits and final suspends report to it. Nested
// starts save and restore it.
thread_local SequenceScheduler::Record* gCurrent = nullptr;
// Set together with gCurrent, so the static SuspendCurrent can read the clocks of the scheduler
// doing the resuming.
thread_local SequenceScheduler* gCurrentScheduler = nullptr;
} // namespace

void Sequence::promise_type::unhandled_exception() {
    Log::Error("a timed sequence threw; sequences must not throw");
    std::terminate();
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A child hands control straight back to the parent awaiting it; only a root, which has no
    // continuation, finishes the record.
    if (auto next = h.promise().continuation) return next;
    SequenceScheduler::FinishCurrent();
    return std::noop_coroutine();
}

void Wait::await_suspend(std::coroutine_handle<> h) const {
    SequenceScheduler::SuspendCurrent(*this, h);
}

SequenceScheduler::SequenceScheduler(const Time& time) : time_(time) {}
SequenceScheduler::~SequenceScheduler() {
    StopAll();
}

SequenceHandle SequenceScheduler::Start(Behaviour* owner, Sequence seq) {
    if (!seq.Valid() || seq.Done()) return 0;
    auto rec = std::make_unique<Record>();
    rec->handle = ++lastHandle_;
    rec->owner = owner;
    rec->root = seq.Release();
    rec->resumeAt = rec->root;
    // Copied out because Resume may erase the record if the sequence ends before its first wait;
    // the result is then 0.
    const SequenceHandle handle = rec->handle;
    Record& r = *rec;
    records_.push_back(std::move(rec));
    Resume(r);
    return IsRunning(handle) ? handle : 0;
}

void SequenceScheduler::Resume(Record& r) {
    Record* savedRecord = gCurrent;
    SequenceScheduler* savedScheduler = gCurrentScheduler;
    gCurrent = &r;
    gCurrentScheduler = this;
    // Cleared so that no frame point matches this record until it waits again.
    r.wait = WaitKind::None;
    r.running = true;
    ++resumeDepth_;
    r.resumeAt.resume();
    --resumeDepth_;
    r.running = false;
    gCurrent = savedRecord;
    gCurrentScheduler = savedScheduler;
    // Stopped while it ran, or ran to its end: its frames can go now.
    if (r.finished) r.DestroyFrames();
    if (resumeDepth_ == 0) Collect();
}

void SequenceScheduler::SuspendCurrent(const Wait& wait, std::coroutine_handle<> at) {
    Record* r = gCurrent;
    if (!r) {
        Log::Error("a wait was awaited outside a running sequence");
        return;
    }
    const Time& t = gCurrentScheduler->time_;
    r->resumeAt = at;
    r->wait = wait.kind;
    r->sinceFrame = t.frameCount;
    if (wait.kind == WaitKind::GameSeconds) r->until = t.gameTime + wait.seconds;
    if (wait.kind == WaitKind::RealSeconds) r->until = t.realTime + wait.seconds;
}

void SequenceScheduler::FinishCurrent() {
    if (gCurrent) gCurrent->finished = true;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    for (auto& r : records_)
        if (r->handle == handle && !r->finished) {
            r->finished = true;
            // A coroutine must not be destroyed while it executes, so a running one is only marked
            // here and Resume destroys its frames once control returns.
            if (!r->running) r->DestroyFrames();
        }
    if (resumeDepth_ == 0) Collect();
}

void SequenceScheduler::StopAllOf(const Behaviour* owner) {
    for (auto& r : records_)
        if (r->owner == owner && !r->finished) {
            r->finished = true;
            if (!r->running) r->DestroyFrames();
        }
    if (resumeDepth_ == 0) Collect();
}

void SequenceScheduler::StopAll() {
    for (auto& r : records_) {
        r->finished = true;
        if (!r->running) r->DestroyFrames();
    }
    if (resumeDepth_ == 0) Collect();
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const auto& r) { return r->handle == handle && !r->finished; });
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished; }));
}

std::vector<std::pair<SequenceHandle, const Behaviour*>> SequenceScheduler::Running() const {
    std::vector<std::pair<SequenceHandle, const Behaviour*>> out;
    for (const auto& r : records_)
        if (!r->finished) out.emplace_back(r->handle, r->owner);
    return out;
}

template <class Pred> void SequenceScheduler::ResumeWaiting(WaitKind kind, Pred ready) {
    // A snapshot, so a sequence that waits again for the same point, or one
    // started meanwhile, is resumed at the next such point and not now.
    std::vector<SequenceHandle> due;
    // Handles are kept rather than iterators, since a resumed sequence may start others and grow
    // records_.
    for (auto& r : records_)
        if (!r->finished && r->wait == kind && ready(*r)) due.push_back(r->handle);
    ++resumeDepth_;
    for (SequenceHandle h : due) {
        auto it =
            std::find_if(records_.begin(), records_.end(), [&](const auto& r) { return r->handle == h; });
        // A sequence resumed earlier in this pass may have stopped this one, so its state is
        // checked again.
        if (it != records_.end() && !(*it)->finished && (*it)->wait == kind) Resume(**it);
    }
    --resumeDepth_;
    Collect();
}

void SequenceScheduler::ResumePhysicsStep() {
    ResumeWaiting(WaitKind::PhysicsStep, [](const Record&) { return true; });
}

void SequenceScheduler::ResumeFrame() {
    const std::uint64_t frame = time_.frameCount;
    // Seconds(0.5) awaited at game time 3.0 is due from 3.5 on. The sinceFrame test also holds
    // back a sequence resumed here that then awaits Seconds(0): the passes below leave it for a
    // later frame.
    ResumeWaiting(WaitKind::NextFrame, [&](const Record& r) { return r.sinceFrame < frame; });
    ResumeWaiting(WaitKind::GameSeconds,
                  [&](const Record& r) { return r.sinceFrame < frame && time_.gameTime >= r.until; });
    ResumeWaiting(WaitKind::RealSeconds,
                  [&](const Record& r) { return r.sinceFrame < frame && time_.realTime >= r.until; });
}

void SequenceScheduler::ResumeEndOfFrame() {
    ResumeWaiting(WaitKind::EndOfFrame, [](const Record&) { return true; });
}

void SequenceScheduler::Collect() {
    // A finished record that is still running stays, because the Resume call beneath it goes on
    // using it.
    std::erase_if(records_, [](const auto& r) { return r->finished && !r->running; });
}
