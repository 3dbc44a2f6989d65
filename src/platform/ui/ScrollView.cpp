#include "platform/ui/ScrollView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// Below this a glide is over (canvas units per second).
constexpr float kRestingSpeed = 1.0f;
} // namespace

void ScrollView::Fields(FieldVisitor& v) {
    v.Field("content", content);
    v.Field("dragThreshold", dragThreshold);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("wheelStep", wheelStep);
}

float ScrollView::ScrollOffset() const {
    const RectTransform* own = gameObject().Get<RectTransform>();
    const RectTransform* c = content.get();
    if (!own || !c) return 0;
    return c->Rect().Max().y - own->Rect().Max().y;
}

float ScrollView::MaxScrollOffset() const {
    const RectTransform* own = gameObject().Get<RectTransform>();
    const RectTransform* c = content.get();
    if (!own || !c) return 0;
    return std::max(0.0f, c->Rect().height - own->Rect().height);
}

float ScrollView::MoveContent(float delta) {
    RectTransform* c = content.get();
    if (!c) return 0;
    const float before = ScrollOffset();
    const float after = std::clamp(before + delta, 0.0f, MaxScrollOffset());
    c->anchoredPosition.y += after - before;
    return after - before;
}

void ScrollView::SetScrollOffset(float offset) {
    velocity_ = 0;
    MoveContent(offset - ScrollOffset());
}

void ScrollView::ScrollToCenter(const RectTransform& element) {
    const RectTransform* own = gameObject().Get<RectTransform>();
    if (!own) return;
    Vec2 corners[4];
    element.CanvasCorners(corners);
    const float centre = (HeightInViewport(corners[0]) + HeightInViewport(corners[2])) * 0.5f;
    // Content moved up by d moves the element up by d too.
    SetScrollOffset(ScrollOffset() + own->Rect().Center().y - centre);
}

UiRect ScrollView::ViewportInCanvas() const {
    const RectTransform* own = gameObject().Get<RectTransform>();
    return own ? own->CanvasBounds() : UiRect{};
}

float ScrollView::HeightInViewport(const Vec2& canvasPoint) const {
    const RectTransform* own = gameObject().Get<RectTransform>();
    if (!own) return canvasPoint.y;
    const glm::mat3 m = own->ToCanvas();
    if (std::abs(glm::determinant(m)) < 1e-9f) return canvasPoint.y;
    return (glm::inverse(m) * glm::vec3(canvasPoint, 1)).y;
}

void ScrollView::BeginDrag(const Vec2& canvasPoint) {
    dragging_ = true;
    velocity_ = 0;
    lastHeight_ = HeightInViewport(canvasPoint);
}

void ScrollView::Drag(const Vec2& canvasPoint) {
    if (!dragging_) return;
    const float height = HeightInViewport(canvasPoint);
    const float moved = MoveContent(height - lastHeight_);
    lastHeight_ = height;
    FollowSpeed(moved, Time::Now().unscaledDeltaTime);
}

// The speed is smoothed over the last few frames, so a finger that stops
// before it lifts leaves the list still and a flick leaves it gliding.
void ScrollView::FollowSpeed(float moved, float dt) {
    if (dt <= 0) return;
    const float weight = std::min(1.0f, dt * 20.0f);
    velocity_ += (moved / dt - velocity_) * weight;
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void ScrollView::TurnWheel(float notches) {
    if (dragging_) return;
    SetScrollOffset(ScrollOffset() - notches * wheelStep);
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = 0;
}

void ScrollView::OnFrame() {
    if (dragging_) return;
    // A list that got shorter or a viewport that grew (a resized window)
    // would leave the content out of bounds.
    MoveContent(0);
    // Real time, as the list is used while the game is paused.
    if (velocity_ != 0) Glide(Time::Now().unscaledDeltaTime);
}

void ScrollView::Glide(float dt) {
    if (dt <= 0) return;
    const float wanted = velocity_ * dt;
    const float moved = MoveContent(wanted);
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // At a bound, or slow enough to be still.
    if (std::abs(moved) < std::abs(wanted) * 0.5f || std::abs(velocity_) < kRestingSpeed) velocity_ = 0;
}
