#pragma once
// The root of a UI: its elements are laid out in reference units (portrait
// 1080 x 1920 by default) and scaled to the screen, matching its width, its
// height or a blend of both. Canvases draw over the 3D picture in order of
// `sortingOrder`; each also runs the frame's UI input once.
#include "platform/core/Behaviour.h"

struct Screen;

class Canvas : public Behaviour {
  public:
    Vec2 referenceResolution{1080, 1920};
    // 0 matches the width, 1 the height; values between blend them.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Canvas units per screen pixel is 1 / ScaleFactor.
    float ScaleFactor() const;
    static float ScaleFactorFor(const Vec2& reference, float match, float screenWidth, float screenHeight);
    // The canvas size in canvas units for the current screen.
    Vec2 Size() const;
    Vec2 ScreenToCanvas(const Vec2& screenPixels) const;
    Vec2 CanvasToScreen(const Vec2& canvasPoint) const;

    void Fields(FieldVisitor& v) override;
    void OnFrame() override;
};
