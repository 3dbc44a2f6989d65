#pragma once
// What the frame loop needs of a renderer: draw the world once per frame and
// capture the last frame. The null renderer draws nothing, for headless runs.
#include <string>

class World;
struct Screen;

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Render(World& world, const Screen& screen) = 0;
    // Writes the last drawn frame to a PNG file; false when there is none.
    virtual bool Capture(const std::string& /*pngPath*/) { return false; }
};

class NullRenderer final : public Renderer {
  public:
    void Render(World&, const Screen&) override {}
};
