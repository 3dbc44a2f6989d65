/*
 * Runs the frame loop and tracks which engine is current on each thread. Step makes its engine
 * current, advances the clocks, then passes control through input, physics, behaviours, sequences
 * and rendering, and lets the world remove objects last. The static time, screen and random calls
 * go through that same current pointer.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

namespace {
thread_local Engine* gCurrent = nullptr;
const Screen gNoScreen{};
} // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), random_(options_.seed),
      content_(std::make_unique<ContentLibrary>(options_.contentRoot)),
      world_(std::make_unique<World>(time_, *content_)), renderer_(std::make_unique<NullRenderer>()),
      previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    // Last steps run by Clear may use Engine::Current(), so this engine must be current until its
    // world is gone.
    gCurrent = this;
    world_->Clear();
    world_.reset();
    gCurrent = previous_;
}

Engine::CurrentScope::CurrentScope(Engine& engine) : previous_(gCurrent) {
    gCurrent = &engine;
}

Engine::CurrentScope::~CurrentScope() {
    gCurrent = previous_;
}

// Needs a current engine, which HasCurrent tests; Time::Now and Screen::Current fall back to an
// idle value instead.
Engine& Engine::Current() {
    return *gCurrent;
}
bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

const Time& Time::Now() {
    static const Time idle{};
    return gCurrent ? gCurrent->time() : idle;
}

const Screen& Screen::Current() {
    return gCurrent ? gCurrent->screen() : gNoScreen;
}

int Random::Range(int a, int b) {
    return Engine::Current().random().NextInt(a, b);
}
float Random::Range(float a, float b) {
    return Engine::Current().random().NextFloat(a, b);
}
float Random::Value() {
    return Engine::Current().random().NextValue();
}

void Engine::SetRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Engine::Step(float realDelta) {
    const CurrentScope current(*this);
    // A long stall (a breakpoint, a dragged window) must not make the
    // physics catch up for seconds at once.
    const float delta = std::min(realDelta, 0.1f);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = delta;
    time_.deltaTime = delta * time_.timeScale;
    time_.realTime += delta;
    time_.gameTime += time_.deltaTime;

    input_.Step();
    RunPhysicsSteps();
    world_->RunFrameSteps();
    world_->sequences().ResumeFrame();
    renderer_->Render(*world_, screen_);
    world_->sequences().ResumeEndOfFrame();
    world_->FinishFrame();
}

void Engine::RunPhysicsSteps() {
    // The remainder carries over: with a step of 0.02, a delta of 0.05 runs two steps and leaves
    // 0.01. A time scale of 0 adds nothing, so no new steps fall due.
    physicsAccumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // The small tolerance keeps a frame of exactly one step from losing it
    // to rounding.
    while (physicsAccumulator_ + 1e-9 >= step) {
        physicsAccumulator_ -= step;
        time_.fixedTime += step;
        time_.inPhysicsStep = true;
        world_->RunPhysicsStep();
        time_.inPhysicsStep = false;
    }
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i)
        Step(options_.headlessFrameTime);
}

int Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int ran = 0;
    // The condition is asked before each frame, so one that already holds returns 0 without
    // stepping.
    while (ran < maxFrames && !done() && !quitRequested_) {
        Step(options_.headlessFrameTime);
        ++ran;
    }
    return ran;
}

void Engine::Pause(bool paused) {
    world_->SendPause(paused);
}

void Engine::Quit() {
    quitRequested_ = true;
    if (!quitSent_) {
        // Set before the call, so an OnQuit that calls Quit again does not send it twice.
        quitSent_ = true;
        world_->SendQuit();
    }
}
