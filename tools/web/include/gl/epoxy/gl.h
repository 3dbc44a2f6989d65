// The web build's stand-in for libepoxy's header: WebGL 2 through emscripten's OpenGL ES 3.0 headers.
// The renderer asks the context what it is (GlFeatures) before it uses anything ES 3.0 lacks; the few
// desktop names it then never calls are given values here so that the same sources compile.
#pragma once
#include <GLES3/gl3.h>

#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER 0x812D
#endif
#ifndef GL_TEXTURE_BORDER_COLOR
#define GL_TEXTURE_BORDER_COLOR 0x1004
#endif
#ifndef GL_COLOR_LOGIC_OP
#define GL_COLOR_LOGIC_OP 0x0BF2
#endif
#ifndef GL_AND
#define GL_AND 0x1501
#define GL_COPY 0x1503
#define GL_OR 0x1507
#endif

// WebGL 2 is OpenGL ES 3.0: version 30 in libepoxy's numbering, with no desktop extension.
inline int epoxy_gl_version() {
    return 30;
}
inline bool epoxy_has_gl_extension(const char*) {
    return false;
}

// Desktop calls that the renderer makes only where GlFeatures says the context is a desktop one.
#ifndef GL_TEXTURE_SWIZZLE_RGBA
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#endif
inline void glLogicOp(GLenum) {}
