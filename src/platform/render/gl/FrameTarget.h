#pragma once
// A framebuffer of the renderer's own with a colour and a depth buffer of one
// size, multisampled or not: what a frame is drawn into when it is not drawn
// straight to the window. Released with it; needs a current GL context.
class FrameTarget {
  public:
    FrameTarget(int width, int height, int samples);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // False when the driver refused the buffers; nothing can be drawn into it then.
    bool Complete() const { return complete_; }
    unsigned Framebuffer() const { return fbo_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool complete_ = false;
};
