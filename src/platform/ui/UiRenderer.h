#pragma once
// Draws the UI canvases of the world over the 3D picture, in canvas order
// and, within a canvas, in hierarchy order (later siblings on top).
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
    // The number of quads drawn.
    int Draw(World& world, const Screen& screen);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
