#pragma once
// What `Display` asks of a real window. The SDL window is one; headless
// there is none, and `Display` answers for the virtual screen itself.
#include "platform/core/Math.h"

#include <string>

class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;
    virtual void SetFullscreen(bool fullscreen) = 0;
    // In window points.
    virtual void SetSize(int width, int height) = 0;
    // The display mode of the screen the window is on, in pixels.
    virtual Vec2i DisplayResolution() const = 0;
    // Pixels per window point.
    virtual float PixelScale() const = 0;
    // Whether the desktop asks programs for less motion. SDL 2 passes on no such wish, so a desktop
    // window answers no; the page asks the browser.
    virtual bool PrefersReducedMotion() const { return false; }
    // The desktop's clipboard, as text; a window without one keeps none.
    virtual std::string ClipboardText() const { return {}; }
    virtual void SetClipboardText(const std::string&) {}
};
