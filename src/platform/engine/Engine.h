#pragma once
// The frame loop and the services it owns. One code path serves the window
// and the headless driver; only who calls `Step` and with what frame time
// differs. Game code reaches the running engine through `Engine::Current()`
// (a service locator): the engine made last on this thread, or the one
// stepping or holding a `CurrentScope`, so that engines side by side (one
// per thread, or several on one) each see their own.
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentLocator.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/engine/Renderer.h"
#include "platform/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

struct EngineOptions {
    std::filesystem::path contentRoot = ContentLocator::Default();
    std::uint64_t seed = 1;
    float headlessFrameTime = 1.0f / 60.0f;
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Makes an engine the current one while it lives.
    class CurrentScope {
      public:
        explicit CurrentScope(Engine& engine);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        Engine* previous_;
    };

    const EngineOptions& options() const { return options_; }
    Time& time() { return time_; }
    World& world() { return *world_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    ContentLibrary& content() { return *content_; }
    Screen& screen() { return screen_; }
    Renderer& renderer() { return *renderer_; }
    void SetRenderer(std::unique_ptr<Renderer> renderer);

    // One frame that lasted `realDelta` seconds of real time:
    // input, physics steps, starts and frame steps, frame sequences, render,
    // end-of-frame sequences, removal of destroyed objects and scene load.
    void Step(float realDelta);
    // `frames` frames of the fixed headless frame time.
    void RunFrames(int frames);
    // Runs fixed frames until `done` is true or `maxFrames` ran; the count run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);

    // Game time the physics steps have not used up yet: with the clocks, it
    // says where the next physics step falls among the frames. A world put
    // back to an earlier moment takes it back too.
    double PhysicsAccumulator() const { return physicsAccumulator_; }
    void SetPhysicsAccumulator(double value) { physicsAccumulator_ = value; }

    void Pause(bool paused);
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

  private:
    void RunPhysicsSteps();

    EngineOptions options_;
    Time time_;
    Input input_;
    Random random_;
    Screen screen_;
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Renderer> renderer_;
    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
    bool quitSent_ = false;
    Engine* previous_ = nullptr;
};
