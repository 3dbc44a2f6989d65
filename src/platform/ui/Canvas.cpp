/*
 * Converts between screen pixels and canvas units through one scale factor, worked out anew from
 * the current screen on each call, so a resize needs no refresh. Size and ScreenToCanvas divide by
 * it, CanvasToScreen multiplies.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiEvents.h"

#include <cmath>

void Canvas::Fields(FieldVisitor& v) {
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortingOrder", sortingOrder);
}

float Canvas::ScaleFactorFor(const Vec2& reference, float match, float w, float h) {
    // A zero or negative size has no usable ratio or logarithm, so the scale stays neutral.
    if (reference.x <= 0 || reference.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    // Blending in log space keeps a screen twice as wide and half as tall at
    // the reference scale when matching both equally.
    const float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
    // On a 2160 x 1920 screen with a 1080 x 1920 reference, lw is 1 and lh 0; match 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * std::clamp(match, 0.0f, 1.0f));
}

float Canvas::ScaleFactor() const {
    const Screen& s = Screen::Current();
    return ScaleFactorFor(referenceResolution, matchWidthOrHeight, static_cast<float>(s.width),
                          static_cast<float>(s.height));
}

Vec2 Canvas::Size() const {
    const Screen& s = Screen::Current();
    return Vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(const Vec2& p) const {
    return p / ScaleFactor();
}
Vec2 Canvas::CanvasToScreen(const Vec2& p) const {
    return p * ScaleFactor();
}

void Canvas::OnFrame() {
    UiEvents::ProcessFrame(world());
}
