#pragma once
// The game's window and its OpenGL 3.3 core context. It turns the desktop's
// mouse, touch and keyboard into fingers and swipes for `Input`, keeps
// `Screen` in step with the drawable size, and presents each frame in step
// with the display (vsync) where the driver allows it.
#include "platform/core/Math.h"
#include "platform/window/DisplayBackend.h"

#include <memory>
#include <string>

class Input;
struct Screen;

struct WindowOptions {
    int width = 540; // in screen points; the drawable may be larger on high-DPI displays
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    bool visible = true;
    // Samples per pixel of the window's own surface. The renderer smooths
    // edges in its own buffer, so the window needs none.
    int msaaSamples = 0;
    std::string title = "Kerf";
};

// What the frame's events asked of the game besides input.
struct WindowEvents {
    bool quit = false;    // the window was closed
    bool back = false;    // Esc: leave the current screen
    bool exposed = false; // the desktop needs the picture again
};

class Window final : public DisplayBackend {
  public:
    // Null with `error` set when there is no display or no suitable GL.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // A message in a box of its own that waits for the player to close it; false when no display can
    // show one.
    static bool ShowMessage(const std::string& title, const std::string& text);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Delivers every pending event; fingers and swipes go to `input`, the
    // drawable size and density to `screen`.
    WindowEvents PumpEvents(Input& input, Screen& screen);
    void Present();
    // Blocks until everything drawn so far is on its way to the screen, so
    // a measured frame includes all of its drawing.
    void Finish();

    Vec2i DrawableSize() const;
    Vec2i WindowSize() const;
    float Dpi() const;
    // Frames per second of the display, 0 when unknown.
    int RefreshRate() const;
    bool VsyncActive() const { return vsyncActive_; }
    bool IsFullscreen() const;
    void SetFullscreen(bool fullscreen) override;
    void SetSize(int width, int height) override;
    Vec2i DisplayResolution() const override;
    // Pixels per window point (2 on a typical high-DPI laptop).
    float PixelScale() const override;
    std::string ClipboardText() const override;
    void SetClipboardText(const std::string& text) override;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    static std::unique_ptr<Impl> CreateSurface(const WindowOptions& options, int samples, std::string& error);
    void UpdateScreen(Screen& screen) const;
    Vec2 ToScreenPixels(float windowX, float windowY) const;
    std::unique_ptr<Impl> impl_;
    bool vsyncActive_ = false;
};
