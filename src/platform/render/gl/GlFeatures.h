#pragma once
// What the current context can do beyond what OpenGL 3.3 core and OpenGL ES 3.0 (WebGL 2) share.
// The renderer is one body of code for both: where the browser's context lacks a desktop feature
// (border colours, texture swizzle, logic operations), it takes a longer way to the same picture.
#include <string>

struct GlFeatures {
    bool desktop = true; // OpenGL 3.3 core rather than OpenGL ES 3.0

    // Read off the context current on this thread.
    static GlFeatures OfCurrentContext();
    // A shader source written for GLSL 3.30 core, with its version line made the context's own.
    static std::string ShaderSource(const char* source, bool desktop);
};
