#pragma once
// Draws the UI canvases of the world over the 3D picture, in canvas order
// and, within a canvas, in hierarchy order (later siblings on top).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/gl/PixelRect.h"

class TextureCache;
class World;
struct Screen;

class UiRenderer {
  public:
    UiRenderer(const std::filesystem::path& contentRoot, TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    // Gathers what the canvases show this frame; a digest of it, equal from
    // frame to frame while nothing on screen changes.
    std::uint64_t Build(World& world);
    // Draws what Build gathered; the number of quads drawn.
    int Draw();
    // The same, each pixel drawn only inside `clips` on a `width` x `height`
    // screen: over a frame where only those rectangles were drawn again.
    int Draw(const std::vector<PixelRect>& clips, int width, int height);

  private:
    int DrawClipped(const std::vector<PixelRect>* clips, int width, int height);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
