/*
 * Keeps a drawing alpha beside the colour: CrossFadeAlpha records a fade, OnFrame advances it, and
 * DrawColor multiplies the result in.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void Graphic::Fields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::Rect() const {
    return gameObject().Get<RectTransform>();
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Also keeps OnFrame from dividing by a zero duration.
    if (duration <= 0) {
        SetAlpha(alpha);
        return;
    }
    // Starting from the current alpha lets a new fade replace a running one without a jump.
    fadeFrom_ = alpha_;
    fadeTo_ = alpha;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeIgnoresTimeScale_ = ignoreTimeScale;
    fading_ = true;
}

void Graphic::SetAlpha(float alpha) {
    alpha_ = alpha;
    fading_ = false;
}

void Graphic::OnFrame() {
    if (!fading_) return;
    fadeElapsed_ += fadeIgnoresTimeScale_ ? Time::Now().unscaledDeltaTime : Time::FrameTime();
    const float t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    // Half a second into a 2 second fade from 1 to 0, t is 0.25 and the alpha 0.75.
    alpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1) fading_ = false;
}

glm::vec4 Graphic::DrawColor() const {
    return glm::vec4(color.r, color.g, color.b, color.a * alpha_) * tint;
}

void Graphic::Corners(const Vec2 local[4], Vec2 out[4]) const {
    const RectTransform* rt = Rect();
    // Without a RectTransform the points pass through unchanged.
    const glm::mat3 m = rt ? rt->ToCanvas() : glm::mat3(1.0f);
    for (int i = 0; i < 4; ++i)
        out[i] = Vec2(m * glm::vec3(local[i], 1));
}
