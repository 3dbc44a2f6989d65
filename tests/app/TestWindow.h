#pragma once
// A small window for the tests that draw: no vsync, so frames are not paced
// by the display.
#include "platform/engine/Engine.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/sdl/Window.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>

inline std::unique_ptr<Window> OpenTestWindow(int width, int height, std::string& error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    return Window::Open(options, error);
}

// A vertex shader for one triangle over the whole viewport, drawn with three
// vertices from an empty vertex array.
inline const char* const kFullScreenTriangle = R"(#version 330 core
void main() {
    vec2 corners[3] = vec2[](vec2(-1, -1), vec2(3, -1), vec2(-1, 3));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";

// The colour of one pixel of the bound read buffer.
inline std::array<unsigned char, 4> PixelAt(int x, int y) {
    std::array<unsigned char, 4> rgba{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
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
