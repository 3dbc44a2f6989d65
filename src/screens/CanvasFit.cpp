/*
 * Recomputes the canvas match at start and on each frame, so a resized window is followed.
 */
#include "screens/CanvasFit.h"

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"

float CanvasFit::MatchFor(float w, float h, float refW, float refH) {
    if (w <= 0 || h <= 0 || refW <= 0 || refH <= 0) return 0;
    // Compares w / h with refW / refH without dividing: 1920x1080 against 1080x1920 gives 3686400
    // > 1166400, so 1.
    return w * refH > h * refW ? 1.0f : 0.0f;
}

void CanvasFit::Fit() {
    Canvas* canvas = gameObject().Get<Canvas>();
    if (!canvas) return;
    const Screen& s = Screen::Current();
    canvas->matchWidthOrHeight = MatchFor(static_cast<float>(s.width), static_cast<float>(s.height),
                                          canvas->referenceResolution.x, canvas->referenceResolution.y);
}
