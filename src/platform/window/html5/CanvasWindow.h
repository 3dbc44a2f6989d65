#pragma once
// The game's window in a web page: the page's canvas with a WebGL 2 context. It turns the browser's
// mouse, touch and keyboard into fingers and swipes for `Input` as the desktop window does, and keeps
// the canvas's drawing buffer the size of the canvas on the page times the device pixel ratio, so the
// picture is sharp on a phone and follows the page as it is resized or turned.
#include "platform/core/Math.h"
#include "platform/window/DisplayBackend.h"

#include <memory>
#include <string>

class Input;
struct Screen;

struct CanvasWindowEvents {
    bool back = false;    // Esc: leave the current screen
    bool resized = false; // the drawing buffer changed size
};

class CanvasWindow final : public DisplayBackend {
  public:
    // Null with `error` set when the browser gives no WebGL 2 context.
    static std::unique_ptr<CanvasWindow> Open(const char* canvasSelector, std::string& error);
    ~CanvasWindow() override;
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    // Delivers what arrived since the last call; fingers and swipes go to `input`, the drawing
    // buffer's size and density to `screen`.
    CanvasWindowEvents PumpEvents(Input& input, Screen& screen);

    Vec2i DrawableSize() const;
    void SetFullscreen(bool fullscreen) override;
    void SetSize(int width, int height) override;
    Vec2i DisplayResolution() const override;
    float PixelScale() const override;
    bool PrefersReducedMotion() const override;

    struct Impl;

  private:
    explicit CanvasWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
