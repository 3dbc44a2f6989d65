#pragma once
// Full-screen and copy passes either put their own depth on every pixel
// they draw, or leave depth alone. Depth is written only with the test on,
// so the first sets the test to pass always.
#include <epoxy/gl.h>

inline void SetDepthOverwrite(bool overwrite) {
    if (overwrite) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
}
