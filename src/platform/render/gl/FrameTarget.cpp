/*
 * Builds an offscreen framebuffer from two renderbuffers, which can be drawn into and blitted from
 * but not sampled as textures, and frees all three objects on destruction.
 */
#include "platform/render/gl/FrameTarget.h"

#include <epoxy/gl.h>

FrameTarget::FrameTarget(int width, int height, int samples) : width_(width), height_(height) {
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // Zero samples gives ordinary single-sampled storage. Colour and depth take the same count,
    // since mixed counts would leave the framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the window's framebuffer bound, so a caller has to bind this one before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

FrameTarget::~FrameTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}
