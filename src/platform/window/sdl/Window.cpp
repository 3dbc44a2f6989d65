#include "platform/window/sdl/Window.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputButtons.h"
#include "platform/window/Display.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <thread>
#include <vector>

namespace {
// Mouse button presses use this finger id; touches use their own ids above it.
constexpr int kMouseFinger = 1;
constexpr int kTouchFingerBase = 100;
// A gamepad reports its buttons as keys of its own, which the game reads as
// the keyboard's: the pad's arrows or a push of the left stick move (a swipe
// on the board, the focus on a menu), A presses, the shoulders step the focus,
// B (or Back) backs out.
const char* PadKeyName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "Pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "Pad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "Pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "Pad Right";
    case SDL_CONTROLLER_BUTTON_A:
        return "Pad A";
    case SDL_CONTROLLER_BUTTON_Y:
        return "Pad Y";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "Pad LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "Pad RB";
    default:
        return nullptr;
    }
}

// A stick push swipes once when it passes most of its travel and again only
// after it has come back near the middle.
constexpr int kStickPush = 24000;
constexpr int kStickRest = 8000;
} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool mouseDown = false;
    bool padsUp = false;
    std::vector<SDL_GameController*> pads;
    Sint16 stickX = 0, stickY = 0;
    bool stickArmed = true;
    int windowedWidth = 0, windowedHeight = 0; // the size to go back to when leaving fullscreen

    ~Impl() {
        for (SDL_GameController* pad : pads)
            SDL_GameControllerClose(pad);
        if (padsUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The stick's push, if this motion pushed it out from rest.
    bool StickPush(Vec2& direction) {
        const int x = stickX, y = stickY;
        if (!stickArmed) {
            if (std::abs(x) < kStickRest && std::abs(y) < kStickRest) stickArmed = true;
            return false;
        }
        if (std::max(std::abs(x), std::abs(y)) < kStickPush) return false;
        stickArmed = false;
        // The stick's y grows downwards.
        direction = std::abs(x) > std::abs(y) ? Vec2(x > 0 ? 1.0f : -1.0f, 0) : Vec2(0, y > 0 ? -1.0f : 1.0f);
        return true;
    }
};

namespace {
// With no display server SDL falls back to drivers that draw into memory; a
// player would see nothing, so those count as no display unless asked for.
bool ShowsAPicture() {
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    for (const char* hidden : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, hidden) == 0) return false;
    return true;
}
// A display named in the environment that does not answer yet is one starting up, or one
// regenerating itself after its last client left (an X server does, unless told -noreset): SDL then
// falls back to a driver that draws into memory. Asked again until it answers, or this long.
constexpr auto kDisplayAnswerTimeout = std::chrono::seconds(10);
constexpr auto kDisplayRetryEvery = std::chrono::milliseconds(50);

bool DisplayNamed() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The video subsystem started on a driver that shows a picture; false, with the reason, when no
// display answered (within kDisplayAnswerTimeout of a named one).
bool StartVideo(std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + kDisplayAnswerTimeout;
    for (;;) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
        } else if (!ShowsAPicture()) {
            error = std::string("no display: only the \"") + SDL_GetCurrentVideoDriver() +
                    "\" video driver is available, which shows nothing";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            return true;
        }
        if (!DisplayNamed() || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kDisplayRetryEvery);
    }
}

// The desktop's size, or the asked-for size when it cannot be told.
Vec2i DesktopSize(int width, int height) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return {width, height};
    return {mode.w, mode.h};
}
} // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window::Impl> Window::CreateSurface(const WindowOptions& options, int samples,
                                                    std::string& error) {
    auto impl = std::make_unique<Impl>();
    if (!StartVideo(error)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.visible) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->windowedWidth = options.width;
    impl->windowedHeight = options.height;
    // A fullscreen window starts at the display's size: without a window
    // manager nobody else would make it that large.
    const Vec2i size = options.fullscreen ? DesktopSize(options.width, options.height)
                                          : Vec2i(options.width, options.height);
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.x, size.y, flags);
    if (!impl->window && samples > 0) {
        // Some drivers refuse multisampling; a plain context still plays.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.x, size.y, flags);
    }
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    return impl;
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer only: the system's GL driver and D-Bus library are opened at run time (by
// the GL library and by SDL) and closed again at exit, before LeakSanitizer looks; what they never free would
// then be reported from an unnamed module that no suppression can match. Pinned, they stay mapped, are named
// in the report, and tools/sanitizers/lsan.supp can say why their leaks are not ours.
int PinLibrary(dl_phdr_info* info, std::size_t, void*) {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (name.find("_dri.so") != std::string::npos || name.find("libdbus-1.so") != std::string::npos)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
void PinSystemLibrariesForLeakReports() {
    dl_iterate_phdr(PinLibrary, nullptr);
}
#else
void PinSystemLibrariesForLeakReports() {}
#endif

} // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Touches arrive as touches; the mouse copy SDL would add doubles them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    std::unique_ptr<Impl> impl = CreateSurface(options, std::max(0, options.msaaSamples), error);
    if (!impl) return nullptr;
    // Pads connected now or later announce themselves with an added event.
    impl->padsUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl->padsUp) Log::Info(std::string("No gamepads: ") + SDL_GetError());
    std::unique_ptr<Window> w(new Window(std::move(impl)));
    if (options.vsync) {
        // Adaptive sync first, so a late frame tears instead of halving the rate.
        w->vsyncActive_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    PinSystemLibrariesForLeakReports();
    return w;
}

Vec2i Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {w, h};
}

Vec2i Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {w, h};
}

std::string Window::ClipboardText() const {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string out(text, strnlen(text, Display::kMaxClipboard + 1));
    SDL_free(text);
    return out;
}

void Window::SetClipboardText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

float Window::PixelScale() const {
    const Vec2i win = WindowSize();
    return win.x > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(win.x) : 1.0f;
}

float Window::Dpi() const {
    float ddpi = 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(impl_->window));
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96.0f * PixelScale();
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(impl_->window));
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

Vec2i Window::DisplayResolution() const {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(impl_->window));
    if (SDL_GetCurrentDisplayMode(display, &mode) != 0) return DrawableSize();
    return {mode.w, mode.h};
}

bool Window::IsFullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The window is also sized and placed by hand, so that fullscreen covers
// the display even where no window manager acts on the request.
void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) return;
    if (fullscreen) {
        SDL_GetWindowSize(impl_->window, &impl_->windowedWidth, &impl_->windowedHeight);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(impl_->window)), &bounds) == 0) {
            SDL_SetWindowPosition(impl_->window, bounds.x, bounds.y);
            SDL_SetWindowSize(impl_->window, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(impl_->window, 0);
    if (impl_->windowedWidth > 0 && impl_->windowedHeight > 0) {
        SDL_SetWindowSize(impl_->window, impl_->windowedWidth, impl_->windowedHeight);
        SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void Window::SetSize(int width, int height) {
    if (IsFullscreen()) SetFullscreen(false);
    SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
}

void Window::Finish() {
    glFinish();
}

void Window::UpdateScreen(Screen& screen) const {
    const Vec2i size = DrawableSize();
    screen.width = std::max(1, size.x);
    screen.height = std::max(1, size.y);
    screen.dpi = Dpi();
}

Vec2 Window::ToScreenPixels(float windowX, float windowY) const {
    // Window points, y down, to drawable pixels, y up.
    const float scale = PixelScale();
    return Vec2(windowX * scale, static_cast<float>(DrawableSize().y) - windowY * scale);
}

WindowEvents Window::PumpEvents(Input& input, Screen& screen) {
    WindowEvents out;
    UpdateScreen(screen);
    const Vec2i drawable = DrawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen(screen);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                out.exposed = true;
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_SPACE) InputButtons::Press("Jump");
            if (sym == SDLK_RETURN) InputButtons::Press("Submit");
            if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
                InputButtons::Press("Cancel");
                out.back = true;
            } else if (sym == SDLK_F11) {
                SetFullscreen(!IsFullscreen());
            } else if (const char* name = SDL_GetKeyName(sym); name && *name) {
                input.PressKey({name, (e.key.keysym.mod & KMOD_SHIFT) != 0,
                                (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0});
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) impl_->pads.push_back(pad);
            break;
        case SDL_CONTROLLERBUTTONDOWN: {
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) InputButtons::Press("Submit");
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
                e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                InputButtons::Press("Cancel");
                out.back = true;
            } else if (const char* name = PadKeyName(e.cbutton.button)) {
                input.PressKey({name});
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                impl_->stickX = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                impl_->stickY = e.caxis.value;
            else
                break;
            Vec2 dir;
            if (impl_->StickPush(dir))
                input.PressKey({dir.x > 0   ? "Pad Right"
                                : dir.x < 0 ? "Pad Left"
                                : dir.y > 0 ? "Pad Up"
                                            : "Pad Down"});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            impl_->mouseDown = true;
            input.PressFinger(kMouseFinger,
                              ToScreenPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
            input.MoveFinger(kMouseFinger,
                             ToScreenPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !impl_->mouseDown)
                break;
            impl_->mouseDown = false;
            input.ReleaseFinger(kMouseFinger);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            input.TurnWheel(
                ToScreenPixels(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)),
                notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions are fractions of the window, y down.
            const int id = kTouchFingerBase + static_cast<int>(e.tfinger.fingerId % 100000);
            const Vec2 p(e.tfinger.x * static_cast<float>(drawable.x),
                         (1.0f - e.tfinger.y) * static_cast<float>(drawable.y));
            if (e.type == SDL_FINGERDOWN) input.PressFinger(id, p);
            if (e.type == SDL_FINGERMOTION) input.MoveFinger(id, p);
            if (e.type == SDL_FINGERUP) input.ReleaseFinger(id);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

bool Window::ShowMessage(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}
