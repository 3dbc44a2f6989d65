/*
 * Passes resolution, scale, motion and clipboard calls to the installed backend, and answers from
 * the virtual screen, constants or a process-wide string when there is none. Screenshot calls do
 * not touch the backend: they wait in a queue until it is taken or cleared.
 */
#include "platform/window/Display.h"

#include "platform/engine/Engine.h"
#include "platform/window/DisplayBackend.h"

#include <algorithm>

namespace {
// Not owned: Uninstall has to run before the window is destroyed, or later calls would go through
// a dangling pointer.
DisplayBackend* gWindow = nullptr;
std::vector<Display::CaptureRequest> gRequests;
std::string gHeadlessClipboard;
} // namespace

void Display::Install(DisplayBackend& window, Engine&) {
    gWindow = &window;
}
void Display::Uninstall() {
    gWindow = nullptr;
}

void Display::SetResolution(int width, int height, bool fullscreen) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (gWindow) {
        gWindow->SetFullscreen(fullscreen);
        if (!fullscreen) {
            // The window is sized in points; the request is in pixels.
            const float scale = gWindow->PixelScale();
            // At a scale of 2, a request for 1920 by 1080 pixels becomes 960 by 540 points;
            // fractions are cut off.
            gWindow->SetSize(static_cast<int>(static_cast<float>(width) / scale),
                             static_cast<int>(static_cast<float>(height) / scale));
        }
    }
    if (Engine::HasCurrent()) {
        // Until the window reports its new drawable size, the game sees the asked-for one.
        Screen& s = Engine::Current().screen();
        s.width = width;
        s.height = height;
    }
}

Vec2i Display::CurrentResolution() {
    if (gWindow) return gWindow->DisplayResolution();
    return {Screen::Width(), Screen::Height()};
}

bool Display::PrefersReducedMotion() {
    return gWindow && gWindow->PrefersReducedMotion();
}

float Display::PixelScale() {
    return gWindow ? gWindow->PixelScale() : 1.0f;
}

std::string Display::ClipboardText() {
    std::string text = gWindow ? gWindow->ClipboardText() : gHeadlessClipboard;
    if (text.size() > kMaxClipboard) text.resize(kMaxClipboard);
    return text;
}

void Display::SetClipboardText(const std::string& text) {
    // A window gets the text uncut, since ClipboardText trims on reading; the headless copy is
    // already trimmed here.
    if (gWindow)
        gWindow->SetClipboardText(text);
    else
        gHeadlessClipboard = text.substr(0, kMaxClipboard);
}

void Display::CaptureScreenshot(const std::string& path, int supersize) {
    gRequests.push_back({path, std::max(1, supersize)});
}

std::vector<Display::CaptureRequest> Display::TakeCaptureRequests() {
    // Leaves the queue empty, so each request is handed out once.
    return std::exchange(gRequests, {});
}
const std::vector<Display::CaptureRequest>& Display::PendingCaptures() {
    return gRequests;
}
void Display::ClearCaptureRequests() {
    gRequests.clear();
}
