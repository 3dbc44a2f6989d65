#pragma once
// A headless engine with no content files, for tests that build their
// objects in code or from in-memory scenes.
#include "platform/engine/Engine.h"

struct TestWorld {
    Engine engine{EngineOptions{.contentRoot = "", .seed = 7, .headlessFrameTime = 1.0f / 60.0f}};
    World& world() { return engine.world(); }
    void Frames(int n) { engine.RunFrames(n); }
};
