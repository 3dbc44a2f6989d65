#pragma once
// The clocks of the frame loop. Game time advances by the frame time scaled
// by `timeScale`; real time does not scale. The loop owns one instance.
#include <cstdint>

class Time {
  public:
    double gameTime = 0;  // seconds of scaled time since start
    double realTime = 0;  // seconds of unscaled time since start
    double fixedTime = 0; // game time of the last physics step
    float deltaTime = 0;  // scaled duration of the current frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    int targetFrameRate = 60;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;

    // Static views for game code; they read the running engine's clocks.
    static const Time& Now();
    static float GameTime() {
        return static_cast<float>(Now().inPhysicsStep ? Now().fixedTime : Now().gameTime);
    }
    static float FrameTime() { return Now().inPhysicsStep ? Now().fixedDeltaTime : Now().deltaTime; }
    static float PhysicsStep() { return Now().fixedDeltaTime; }
    static float RealTime() { return static_cast<float>(Now().realTime); }
};
