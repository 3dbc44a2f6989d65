#pragma once
// The size and density of the screen (the window's drawable area, or the
// headless default of a portrait phone).
struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 420;

    static const Screen& Current();
    static int Width() { return Current().width; }
    static int Height() { return Current().height; }
    static float Dpi() { return Current().dpi; }
};
