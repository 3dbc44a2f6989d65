#pragma once
// A small window for the tests that draw: no vsync, so frames are not paced
// by the display.
#include "platform/window/sdl/Window.h"

#include <memory>
#include <string>

inline std::unique_ptr<Window> OpenTestWindow(int width, int height, std::string& error) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    return Window::Open(options, error);
}
