#pragma once
// A small window for the tests that draw: no vsync, so frames are not paced
// by the display.
#include "platform/engine/Engine.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/sdl/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::unique_ptr<Window> OpenTestWindow(int width, int height, std::string& error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    return Window::Open(options, error);
}

// A renderer of the game's content made the engine's; null, with the failure
// reported, when its programs do not build.
inline GlRenderer* AttachTestRenderer(Engine& engine, const GlRendererOptions& options = {}) {
    auto renderer = std::make_unique<GlRenderer>(KERF_CONTENT_DIR, options);
    if (!renderer->Valid()) {
        ADD_FAILURE() << renderer->Error();
        return nullptr;
    }
    GlRenderer* attached = renderer.get();
    engine.SetRenderer(std::move(renderer));
    return attached;
}
