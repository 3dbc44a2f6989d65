#pragma once
// Draws the UI canvases of the world over the 3D picture, in canvas order
// and, within a canvas, in hierarchy order (later siblings on top).
#include <cstdint>
#include <filesystem>
#include <memory>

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
