#pragma once
// The picture of everything that keeps still (background, floor, walls,
// bricks at rest) with its depth, drawn once and copied in each frame while a
// few models move over it. A software rasteriser spends most of a frame on
// geometry, so a swipe then costs about what the sliding bricks cost.
//
// The layer's alpha holds how much light each pixel gets past the still
// shadows, so the shadows of the moving models can be laid over the copied
// picture afterwards without darkening twice where shadows overlap.
#include "platform/core/Math.h"
#include "platform/render/gl/PixelRect.h"

#include <cstdint>
#include <memory>
#include <vector>

class ShaderProgram;
class ShadowMap;

// How the moving casters' shadow falls on the still picture.
struct MovingShadow {
    const ShadowMap* map = nullptr;
    Mat4 inverseViewProjection{1.0f};
    Mat4 lightViewProjection{1.0f};
    float strength = 0.0f;
    // The shares of ambient and direct light on an upward face, the face
    // almost every moving shadow lands on.
    float ambientShare = 1.0f;
    float directShare = 0.0f;
};

class StillLayer {
  public:
    StillLayer();
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    bool Valid() const;
    // Targets the layer, made or resized to hold `area` of a screen of
    // `screenWidth` x `screenHeight` (one a little larger serves), and clears
    // it. The still models must all lie inside the area: outside it the
    // screen shows only background.
    // False when the driver cannot give one: the caller draws directly.
    bool BeginWrite(int screenWidth, int screenHeight, const PixelRect& area);
    // The part of the screen the layer holds.
    const PixelRect& Area() const { return area_; }
    // Writes the layer's colour, and its depth when `withDepth` (only its
    // depth when not `withColor`), into the bound framebuffer inside the
    // rectangles, as far as they reach into the area.
    void CopyOut(const std::vector<PixelRect>& rects, bool withDepth, bool withColor = true);
    // Stamps `token` into the lowest bit of the colours of a few pixels in
    // the bound framebuffer's bottom left corner, a change no eye can see,
    // so a later frame can tell whether that framebuffer still holds this
    // picture (a window's back buffer need not survive a swap). False when
    // this context cannot stamp (no logic operations).
    bool Mark(std::uint32_t token);
    // Whether the bound read framebuffer carries the stamp of `token`.
    bool HoldsMark(std::uint32_t token) const;
    // Darkens, inside the rectangles, the still pixels the moving casters
    // shade. Each pixel is worked out from the layer alone, so overlapping
    // rectangles give the same picture (the caller passes disjoint ones, so
    // none is worked twice).
    void ShadeMovingShadow(const MovingShadow& shadow, const std::vector<PixelRect>& rects);

  private:
    void Release();
    std::unique_ptr<ShaderProgram> copy_, shade_;
    void DrawMarkPass(unsigned op, unsigned texture);
    // One draw of `program` over every pixel of the rectangles.
    void DrawRects(ShaderProgram& program, const std::vector<PixelRect>& rects);
    std::vector<PixelRect> InsideArea(const std::vector<PixelRect>& rects) const;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0, corners_ = 0;
    std::vector<Vec2> cornerScratch_;
    // The stamp's textures: the mask that clears the low bits, and two for
    // the bits, used in turn so that none is written while a frame still
    // being drawn reads it (the driver would wait for that frame).
    unsigned markMask_ = 0, markBits_[2] = {0, 0};
    int nextMarkBits_ = 0;
    int width_ = 0, height_ = 0;
    PixelRect area_;
    Vec2 screen_{1.0f};
    bool failed_ = false;
};
