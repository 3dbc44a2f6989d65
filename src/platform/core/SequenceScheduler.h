#pragma once
// Runs the timed sequences of every behaviour and resumes each at the point
// of the frame it waits for. Stopping a sequence (by handle, by owner, or by
// destroying the owner) destroys its coroutine frames at once, or as soon as
// it suspends if it is the one running.
#include "platform/core/Sequence.h"

#include <memory>
#include <utility>
#include <vector>

class Time;

class SequenceScheduler {
  public:
    explicit SequenceScheduler(const Time& time);
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs `seq` at once until its first wait.
    SequenceHandle Start(Behaviour* owner, Sequence seq);
    void Stop(SequenceHandle handle);
    void StopAllOf(const Behaviour* owner);
    void StopAll();
    bool IsRunning(SequenceHandle handle) const;
    std::size_t RunningCount() const;
    // Every sequence not yet ended, with its owner, in the order they started.
    std::vector<std::pair<SequenceHandle, const Behaviour*>> Running() const;

    // Frame points, called by the engine in its fixed order.
    void ResumePhysicsStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Called by Wait::await_suspend on the sequence being resumed.
    static void SuspendCurrent(const Wait& wait, std::coroutine_handle<> at);
    // Called by the root frame's final suspend.
    static void FinishCurrent();

    struct Record;

  private:
    void Resume(Record& r);
    void Collect();
    template <class Pred> void ResumeWaiting(WaitKind kind, Pred ready);

    std::vector<std::unique_ptr<Record>> records_;
    SequenceHandle lastHandle_ = 0;
    const Time& time_;
    int resumeDepth_ = 0;
};
