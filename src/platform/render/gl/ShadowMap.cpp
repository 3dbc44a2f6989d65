#include "platform/render/gl/ShadowMap.h"

#include "platform/render/gl/GlFeatures.h"

#include <epoxy/gl.h>

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    // Sixteen bits resolve a box a few dozen units deep finely enough, at half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map is lit: a white border where the context has border colours, and the sampling
    // code's own test of the edge where it has not (WebGL 2).
    const bool border = GlFeatures::OfCurrentContext().desktop;
    const GLint wrap = border ? GL_CLAMP_TO_BORDER : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const float white[4] = {1, 1, 1, 1};
    if (border) glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &fbo_);
        fbo_ = 0;
    }
}

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
}

void ShadowMap::BeginWrite() const {
    // Call only when Valid(): an fbo_ of 0 would select the window's framebuffer and clear its
    // depth. The clear also obeys the depth mask, so depth writes must be on.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindForSampling(int unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, depth_);
}

const char* ShadowMap::SamplingGlsl() {
    // Four filtered taps (sixteen texels compared) spread over three texels:
    // soft edges at a price a software rasteriser can pay.
    return R"(
uniform float uShadowTexel;
// A tap wholly beyond the map reads as its white border would.
float ShadowLookup(sampler2DShadow map, vec3 p) {
    if (any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0)))) return p.z <= 1.0 ? 1.0 : 0.0;
    return texture(map, p);
}
float ShadowTaps(sampler2DShadow map, vec3 p) {
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2((i & 1) == 0 ? -0.75 : 0.75, (i & 2) == 0 ? -0.75 : 0.75) * uShadowTexel * 1.5;
        sum += ShadowLookup(map, vec3(p.xy + o, p.z - 0.002));
    }
    return sum * 0.25;
}
// One filtered tap (four texels compared): for shadows redrawn every frame,
// whose edges are moving anyway.
float ShadowTap(sampler2DShadow map, vec3 p) { return ShadowLookup(map, vec3(p.xy, p.z - 0.002)); }
)";
}
