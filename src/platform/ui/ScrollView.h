#pragma once
// A vertical list the player drags: the viewport is this element's
// rectangle and `content` (a child element) moves up and down inside it,
// never further than its top at the viewport's top and its bottom at the
// viewport's bottom. A release glides on and slows to a stop. What lies
// under the content is drawn and tapped only inside the viewport.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

class RectTransform;

class ScrollView : public Behaviour {
  public:
    Ref<RectTransform> content;
    // How far (canvas units) a press moves before it scrolls rather than taps.
    float dragThreshold = 24;
    bool inertia = true;
    // The share of the glide's speed left after one second.
    float decelerationRate = 0.135f;
    // Canvas units a notch of the mouse wheel scrolls.
    float wheelStep = 150;

    // How far the content is moved up from resting with its top at the
    // viewport's top: 0 there, MaxScrollOffset() with its bottom at the bottom.
    float ScrollOffset() const;
    float MaxScrollOffset() const;
    // Clamped to the bounds; ends a glide.
    void SetScrollOffset(float offset);
    // Scrolls the element's centre (an element under the content) to the
    // viewport's centre, as near as the bounds allow.
    void ScrollToCenter(const RectTransform& element);
    bool IsDragging() const { return dragging_; }
    // Of the glide, in canvas units per second (positive moves the content up).
    float Velocity() const { return velocity_; }
    // The viewport's bounds in canvas space: what the content is clipped to.
    UiRect ViewportInCanvas() const;

    // Called by the UI input step with the pointer in canvas space.
    void BeginDrag(const Vec2& canvasPoint);
    void Drag(const Vec2& canvasPoint);
    void EndDrag();
    // A turn of the wheel over the list: away from the player goes back up it.
    void TurnWheel(float notches);

    void Fields(FieldVisitor& v) override;
    void OnFrame() override;
    void OnDisable() override;

  private:
    // A canvas point's height in the frame the content moves in.
    float HeightInViewport(const Vec2& canvasPoint) const;
    // Moves the content within the bounds; how far it moved.
    float MoveContent(float delta);
    void FollowSpeed(float moved, float dt);
    void Glide(float dt);
    bool dragging_ = false;
    float lastHeight_ = 0;
    float velocity_ = 0;
};
