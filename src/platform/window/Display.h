#pragma once
// The screen as game code may change and capture it: resolution changes
// and screenshots. In a window the window serves them; headless, a
// resolution change only resizes the virtual screen and captures are kept
// as requests that nothing fulfils.
#include "platform/core/Math.h"

#include <string>
#include <vector>

class DisplayBackend;
class Engine;

class Display {
  public:
    struct CaptureRequest {
        std::string path;
        int supersize = 1;
    };

    // Width and height in pixels.
    static void SetResolution(int width, int height, bool fullscreen);
    // The display's own mode (the monitor), or the screen size headless.
    static Vec2i CurrentResolution();
    // Pixels per window point (2 on a typical high-DPI laptop), 1 headless.
    static float PixelScale();
    // The desktop's wish for less motion, as far as the window can tell; no headless.
    static bool PrefersReducedMotion();
    // The clipboard's text, at most kMaxClipboard bytes of it (whatever is
    // pasted is outside input). Headless, the one this process set.
    static constexpr std::size_t kMaxClipboard = 4096;
    static std::string ClipboardText();
    static void SetClipboardText(const std::string& text);
    // Writes a PNG of the next drawn frame, `supersize` times the screen size.
    static void CaptureScreenshot(const std::string& path, int supersize = 1);

    // Backend side.
    static void Install(DisplayBackend& window, Engine& engine);
    static void Uninstall();
    // Requests not yet written; the renderer takes them after drawing a frame.
    static std::vector<CaptureRequest> TakeCaptureRequests();
    static const std::vector<CaptureRequest>& PendingCaptures();
    static void ClearCaptureRequests();
};
