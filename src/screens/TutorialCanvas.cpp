#include "screens/TutorialCanvas.h"

#include "board/Board.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFade.h"
#include "presentation/AccessSettings.h"

#include <algorithm>
#include <cmath>

void TutorialCanvas::Fields(FieldVisitor& v) {
    v.Field("directions", directions);
    v.Field("customAnchors", customAnchors);
    v.Field("fingerRoot", fingerRoot);
    v.Field("arrow", arrow);
}

void TutorialCanvas::OnCreate() {
    rt_ = gameObject().Get<RectTransform>();
    StartSequence(ShowGestures());
}

// The board is framed to the window's height on a landscape window, so a
// sideways swipe spans a quarter of a portrait-shaped overlay that tall:
// a quarter of the whole width would carry the hand far off the board.
TutorialCanvas::Gesture TutorialCanvas::GestureFor(const Vec2& d, const Vec2& size) {
    const float width = std::min(size.x, size.y * kPortraitAspect);
    const Vec2 start{d.x * -width / 4, d.y * -size.y / 4};
    return {start, -start};
}

Vec2 TutorialCanvas::ScreenDirection(char swipe) {
    switch (swipe) {
    case 'U':
        return {0, 1};
    case 'R':
        return {1, 0};
    case 'D':
        return {0, -1};
    case 'L':
        return {-1, 0};
    default:
        return {0, 0};
    }
}

// The gestures are read after the hand's first frames, so they can be set
// once it is made.
GameObject* TutorialCanvas::ShowSwipe(World& world, const std::string& templateName, char swipe) {
    GameObject* hand = world.Instantiate(templateName);
    if (!hand) return nullptr;
    if (TutorialCanvas* tutorial = hand->Get<TutorialCanvas>()) {
        const Vec2 d = ScreenDirection(swipe);
        tutorial->directions = {d.x, d.y};
    }
    return hand;
}

// Cubic ease in and out: 0.25 gives 0.0625, 0.5 gives 0.5 and 0.75 gives 0.9375.
float TutorialCanvas::Ease(float t) {
    return t < 0.5f ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3.0f) / 2;
}

// The trail is longest at mid-swipe.
float TutorialCanvas::ArrowLength(float t) {
    // Gives 0.5 at both ends and 1 at t = 0.5.
    return 1 - 2 * (t - 0.5f) * (t - 0.5f);
}

void TutorialCanvas::FadeHand(float alpha) {
    if (RectTransform* hand = fingerRoot.get())
        UiFade::CrossFadeAlphaRecursively(hand->gameObject(), alpha, kFadeSeconds, true);
}

void TutorialCanvas::PlaceForGesture(const Gesture& g, int index) {
    RectTransform* hand = fingerRoot.get();
    if (!hand) return;
    const int count = GestureCount();
    if (!customAnchors.empty() && count > 0) {
        // With two gestures, index 3 wraps to gesture 1, whose anchor is at entries 2 and 3. A
        // gesture beyond a short anchor list keeps the hand's present anchor.
        const std::size_t a = static_cast<std::size_t>(index % count) * 2;
        if (a + 1 < customAnchors.size())
            hand->anchorMin = hand->anchorMax = Vec2(customAnchors[a], customAnchors[a + 1]);
    }
    hand->anchoredPosition = g.start;
    if (RectTransform* trail = arrow.get()) {
        // The arrow's up axis points along the swipe.
        const float angle = std::atan2(-g.target.x, g.target.y);
        // A swipe to the right gives -90 degrees, which turns up into right.
        trail->gameObject().localRotation = glm::angleAxis(angle, Vec3(0, 0, 1));
        // Zero length hides the trail until the first step of the swipe sets it.
        trail->gameObject().localScale = Vec3(1, 0, 1);
    }
}

Sequence TutorialCanvas::ShowGestures() {
    if (RectTransform* hand = fingerRoot.get()) UiFade::SetAlphaRecursively(hand->gameObject(), 0);
    gesture_ = 0;
    for (int i = 0; i < kStartDelayFrames; ++i)
        co_await NextFrame();
    // Without gestures there is nothing to show.
    if (GestureCount() == 0) co_return;
    while (true) {
        if (world().System<Board>().ActiveBricksCount() <= 0) {
            FadeHand(0);
            co_return;
        }
        const std::size_t d = static_cast<std::size_t>(gesture_ % GestureCount()) * 2;
        const Vec2 size = rt_ ? rt_->Size() : Vec2(0.0f);
        const Gesture g = GestureFor({directions[d], directions[d + 1]}, size);
        PlaceForGesture(g, gesture_);
        FadeHand(1);
        // With less motion the hand shows the whole swipe at once and holds still.
        const bool still = AccessSettings::LessMotion(world());
        for (float t = 0; t < 1; t += Time::FrameTime()) {
            const float shown = still ? 1.0f : t;
            if (RectTransform* hand = fingerRoot.get())
                hand->anchoredPosition = g.start + (g.target - g.start) * Ease(shown);
            if (RectTransform* trail = arrow.get())
                trail->gameObject().localScale = Vec3(1, ArrowLength(shown), 1);
            co_await NextFrame();
        }
        FadeHand(0);
        co_await Seconds(kPauseSeconds);
        ++gesture_;
    }
}
