/*
 * Keeps one value within its limits and mirrors it as anchors on the fill and the handle. A
 * pointer position becomes a fraction of the slider's width and goes through SetValue, which
 * clamps, updates the visuals and then raises the event.
 */
#include "platform/ui/Slider.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void Slider::Fields(FieldVisitor& v) {
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("interactable", interactable);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    // A value the visitor writes is stored unclamped and without an event; OnStart brings it into
    // range.
    float value = value_;
    v.Field("value", value);
    value_ = value;
}

void Slider::OnStart() {
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // std::clamp needs its bounds in order, so swapped limits are sorted first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0;
    // Swapped limits work too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding, so with wholeNumbers a drag from 3.1 to 3.4 stays at 3
    // and raises nothing.
    if (value_ != before) onValueChanged.Raise(value_);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    if (GameObject* fill = fillRect.get())
        if (RectTransform* rt = fill->Get<RectTransform>()) {
            rt->anchorMin = Vec2(0, 0);
            rt->anchorMax = Vec2(n, 1);
            rt->sizeDelta = Vec2(0.0f);
            rt->anchoredPosition = Vec2(0.0f);
        }
    if (GameObject* handle = handleRect.get())
        if (RectTransform* rt = handle->Get<RectTransform>()) {
            rt->anchorMin = Vec2(n, 0);
            rt->anchorMax = Vec2(n, 1);
            // Only the horizontal offset is cleared; the handle keeps its own height offset and
            // size.
            rt->anchoredPosition = Vec2(0, rt->anchoredPosition.y);
        }
}

void Slider::PointerDown(const Vec2& canvasPoint) {
    Drag(canvasPoint);
}

void Slider::Drag(const Vec2& canvasPoint) {
    if (!interactable) return;
    const RectTransform* rt = gameObject().Get<RectTransform>();
    if (!rt) return;
    const Vec2 local(glm::inverse(rt->ToCanvas()) * glm::vec3(canvasPoint, 1));
    const UiRect r = rt->Rect();
    if (r.width <= 0) return;
    const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
    // With r.x 100, width 200 and local.x 150, t is 0.25, so a range of 0 to 8 gives 2.
    SetValue(minValue + (maxValue - minValue) * t);
}
