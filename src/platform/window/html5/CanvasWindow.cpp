#include "platform/window/html5/CanvasWindow.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputButtons.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The same finger ids and keyboard swipe as the desktop window's.
constexpr int kMouseFinger = 1;
constexpr int kTouchFingerBase = 100;
// CSS pixels a wheel notch scrolls in the browser's pixel mode.
constexpr float kWheelPixelsPerNotch = 100.0f;

// What arrived from the browser, in CSS pixels of the canvas (y down), replayed at the next pump.
struct PageEvent {
    enum class Kind { Press, Move, Release, Wheel, Key, Back, Submit, Jump };
    explicit PageEvent(Kind k, int f = 0, float px = 0, float py = 0, float n = 0)
        : kind(k), finger(f), x(px), y(py), notches(n) {}
    Kind kind;
    int finger;
    float x, y;
    float notches;
    KeyPress key{};
};

// The browser's name of a key the game plays with, as the desktop window names it ("Up", "W", "Return"),
// or empty for a key that stays the browser's.
std::string GameKeyName(const EmscriptenKeyboardEvent& e) {
    const std::string k = e.key;
    // Of the browser's shortcuts the game takes only its own undo.
    if ((e.ctrlKey || e.metaKey) && !e.altKey && (k == "z" || k == "Z")) return "Z";
    if (e.ctrlKey || e.altKey || e.metaKey) return {};
    if (k == "Backspace") return k;
    if (k.rfind("Arrow", 0) == 0 && k.size() > 5) return k.substr(5);
    if (k == "Enter") return "Return";
    if (k == " ") return "Space";
    if (k == "Tab") return k;
    if (k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(k[0]))));
    return {};
}
} // namespace

struct CanvasWindow::Impl {
    std::string selector;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::vector<PageEvent> events;
    bool mouseDown = false;
    int width = 1, height = 1; // the drawing buffer
    double ratio = 1;          // device pixels per CSS pixel

    ~Impl() {
        emscripten_html5_remove_all_event_listeners();
        if (context) emscripten_webgl_destroy_context(context);
    }

    // The drawing buffer follows the canvas's size on the page; true when it changed.
    bool FollowPage() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(selector.c_str(), &cssWidth, &cssHeight);
        ratio = std::max(0.25, emscripten_get_device_pixel_ratio());
        const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
        const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
        if (w == width && h == height) return false;
        width = w, height = h;
        emscripten_set_canvas_element_size(selector.c_str(), w, h);
        return true;
    }

    Vec2 ToScreenPixels(float cssX, float cssY) const {
        const float r = static_cast<float>(ratio);
        return Vec2(cssX * r, static_cast<float>(height) - cssY * r);
    }
};

namespace {
CanvasWindow::Impl& Of(void* data) {
    return *static_cast<CanvasWindow::Impl*>(data);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    CanvasWindow::Impl& w = Of(data);
    const float x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) {
        w.mouseDown = true;
        w.events.emplace_back(PageEvent::Kind::Press, kMouseFinger, x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && w.mouseDown) {
        w.events.emplace_back(PageEvent::Kind::Move, kMouseFinger, x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && w.mouseDown) {
        w.mouseDown = false;
        w.events.emplace_back(PageEvent::Kind::Release, kMouseFinger, x, y);
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    // Lines and pages count as notches; pixels as the browser's usual notch of them. Down the page is
    // a turn towards the player, as the desktop's wheel reports it.
    const double step = e->deltaMode == DOM_DELTA_PIXEL ? kWheelPixelsPerNotch : 1.0;
    const float notches = static_cast<float>(-e->deltaY / step);
    Of(data).events.emplace_back(PageEvent::Kind::Wheel, 0, static_cast<float>(e->mouse.targetX),
                                 static_cast<float>(e->mouse.targetY), notches);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    CanvasWindow::Impl& w = Of(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const int id = kTouchFingerBase + static_cast<int>(t.identifier % 100000);
        const float x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) w.events.emplace_back(PageEvent::Kind::Press, id, x, y);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) w.events.emplace_back(PageEvent::Kind::Move, id, x, y);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            w.events.emplace_back(PageEvent::Kind::Release, id, x, y);
    }
    // Handled here: the page neither scrolls nor zooms under a swipe, nor makes mouse events of it.
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* data) {
    if (e->repeat) return EM_FALSE;
    CanvasWindow::Impl& w = Of(data);
    if (std::strcmp(e->key, "Escape") == 0) {
        w.events.emplace_back(PageEvent::Kind::Back);
        return EM_TRUE;
    }
    if (std::strcmp(e->key, "Enter") == 0) w.events.emplace_back(PageEvent::Kind::Submit);
    if (std::strcmp(e->key, " ") == 0) w.events.emplace_back(PageEvent::Kind::Jump);
    const std::string name = GameKeyName(*e);
    // Everything else (F5, F11, the browser's shortcuts) stays the browser's.
    if (name.empty()) return EM_FALSE;
    PageEvent key{PageEvent::Kind::Key};
    key.key = {name, e->shiftKey != 0, e->ctrlKey || e->metaKey};
    w.events.push_back(key);
    return EM_TRUE;
}
} // namespace

CanvasWindow::CanvasWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CanvasWindow::~CanvasWindow() = default;

std::unique_ptr<CanvasWindow> CanvasWindow::Open(const char* canvasSelector, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->selector = canvasSelector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer smooths edges in its own buffer, as on the desktop.
    attributes.antialias = EM_FALSE;
    // Frames that change little are drawn over the last one, which the page must therefore keep.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    impl->context = emscripten_webgl_create_context(canvasSelector, &attributes);
    if (impl->context <= 0) {
        error = "this browser gives the page no WebGL 2 context";
        impl->context = 0;
        return nullptr;
    }
    emscripten_webgl_make_context_current(impl->context);
    impl->FollowPage();
    Impl* data = impl.get();
    emscripten_set_mousedown_callback(canvasSelector, data, EM_TRUE, OnMouse);
    // Moves and releases outside the canvas still belong to a drag that began on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(canvasSelector, data, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(canvasSelector, data, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvasSelector, data, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvasSelector, data, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvasSelector, data, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
    Log::Info(std::string("WebGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return std::unique_ptr<CanvasWindow>(new CanvasWindow(std::move(impl)));
}

Vec2i CanvasWindow::DrawableSize() const {
    return {impl_->width, impl_->height};
}

float CanvasWindow::PixelScale() const {
    return static_cast<float>(impl_->ratio);
}

Vec2i CanvasWindow::DisplayResolution() const {
    // The screen the page is on, in device pixels.
    const int w = EM_ASM_INT({ return Math.round(screen.width * devicePixelRatio); });
    const int h = EM_ASM_INT({ return Math.round(screen.height * devicePixelRatio); });
    return w > 0 && h > 0 ? Vec2i(w, h) : DrawableSize();
}

void CanvasWindow::SetFullscreen(bool fullscreen) {
    if (!fullscreen) {
        emscripten_exit_fullscreen();
        return;
    }
    // Browsers grant fullscreen only inside a player's gesture; emscripten keeps the request until the
    // next one when asked outside.
    EmscriptenFullscreenStrategy strategy{};
    strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
    strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
    strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
    emscripten_request_fullscreen_strategy(impl_->selector.c_str(), EM_TRUE, &strategy);
}

bool CanvasWindow::PrefersReducedMotion() const {
    // The browser's own answer to the page's media query; a browser without matchMedia wishes nothing.
    return EM_ASM_INT({
               if (typeof matchMedia != "function") return 0;
               return matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
           }) != 0;
}

void CanvasWindow::SetSize(int, int) {
    // The page lays the canvas out; a game cannot resize the browser's window.
}

CanvasWindowEvents CanvasWindow::PumpEvents(Input& input, Screen& screen) {
    CanvasWindowEvents out;
    out.resized = impl_->FollowPage();
    screen.width = impl_->width;
    screen.height = impl_->height;
    screen.dpi = static_cast<float>(96.0 * impl_->ratio);
    std::vector<PageEvent> events;
    events.swap(impl_->events);
    for (const PageEvent& e : events) {
        switch (e.kind) {
        case PageEvent::Kind::Press:
            input.PressFinger(e.finger, impl_->ToScreenPixels(e.x, e.y));
            break;
        case PageEvent::Kind::Move:
            input.MoveFinger(e.finger, impl_->ToScreenPixels(e.x, e.y));
            break;
        case PageEvent::Kind::Release:
            input.MoveFinger(e.finger, impl_->ToScreenPixels(e.x, e.y));
            input.ReleaseFinger(e.finger);
            break;
        case PageEvent::Kind::Wheel:
            input.TurnWheel(impl_->ToScreenPixels(e.x, e.y), e.notches);
            break;
        case PageEvent::Kind::Key:
            input.PressKey(e.key);
            break;
        case PageEvent::Kind::Back:
            InputButtons::Press("Cancel");
            out.back = true;
            break;
        case PageEvent::Kind::Submit:
            InputButtons::Press("Submit");
            break;
        case PageEvent::Kind::Jump:
            InputButtons::Press("Jump");
            break;
        }
    }
    return out;
}
