#include "platform/render/gl/GlFeatures.h"

#include <epoxy/gl.h>

#include <cstring>

GlFeatures GlFeatures::OfCurrentContext() {
    GlFeatures features;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    features.desktop = !(version && std::strncmp(version, "OpenGL ES", 9) == 0);
    return features;
}

std::string GlFeatures::ShaderSource(const char* source, bool desktop) {
    constexpr const char* kDesktopVersion = "#version 330 core\n";
    const std::size_t length = std::strlen(kDesktopVersion);
    if (desktop || std::strncmp(source, kDesktopVersion, length) != 0) return source;
    // GLSL ES gives fragment shaders no default float precision, and shadow samplers none anywhere;
    // the desktop's is high throughout.
    return std::string("#version 300 es\n"
                       "precision highp float;\n"
                       "precision highp int;\n"
                       "precision highp sampler2D;\n"
                       "precision highp sampler2DShadow;\n") +
           (source + length);
}
