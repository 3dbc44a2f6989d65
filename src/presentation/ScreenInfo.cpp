/*
 * Formats the screen and display metrics into one line and puts it in the label once, on creation,
 * so a later resize is not shown.
 */
#include "presentation/ScreenInfo.h"

#include "platform/core/Screen.h"
#include "platform/ui/Label.h"
#include "platform/window/Display.h"

#include <cstdio>

std::string ScreenInfo::Describe() {
    const Vec2i display = Display::CurrentResolution();
    char dpi[32], scale[32];
    // Rounds to a whole number; snprintf cuts the text to the buffer rather than overrunning it.
    std::snprintf(dpi, sizeof dpi, "%.0f", Screen::Dpi());
    std::snprintf(scale, sizeof scale, "%.2f", Display::PixelScale());
    return "ScreenRes:" + std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height()) +
           "  Current:" + std::to_string(display.x) + "x" + std::to_string(display.y) + "  DPI:" + dpi +
           "  Scale:" + scale;
}

void ScreenInfo::OnCreate() {
    if (Label* label = gameObject().Get<Label>()) label->SetText(Describe());
}
