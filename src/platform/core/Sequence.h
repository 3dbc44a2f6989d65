#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour. A sequence body
// `co_await`s one of the waits below; the scheduler resumes it at the matching
// point of the frame. `co_await` on another Sequence runs it to its end first.
#include <coroutine>
#include <cstdint>
#include <utility>

class Behaviour;
class SequenceScheduler;

enum class WaitKind { None, NextFrame, PhysicsStep, EndOfFrame, GameSeconds, RealSeconds };

class [[nodiscard]] Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a child sequence: it starts now and the parent goes on when it ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The waits a sequence can `co_await`.
struct Wait {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
inline Wait NextFrame() {
    return {WaitKind::NextFrame};
}
inline Wait NextPhysicsStep() {
    return {WaitKind::PhysicsStep};
}
inline Wait EndOfFrame() {
    return {WaitKind::EndOfFrame};
}
inline Wait Seconds(double s) {
    return {WaitKind::GameSeconds, s};
}
inline Wait RealSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}

// Identifies a running sequence for `Behaviour::StopSequence`; 0 is none.
using SequenceHandle = std::uint64_t;
