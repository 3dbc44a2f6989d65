#pragma once
// The tutorial hand of the first levels: a finger swiping across the
// screen, one gesture after another from the level's list, until the board
// is cleared. Each gesture runs through the overlay's centre (or its custom
// anchor) from a quarter of the overlay behind it to a quarter ahead, no
// wider than a quarter of a portrait screen of the overlay's height.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

class RectTransform;

class TutorialCanvas : public Behaviour {
  public:
    // Content lists are flat: x, y of each gesture in turn, e.g. [1, 0] for
    // one swipe to the right; anchors likewise, in the overlay's normalised
    // coordinates (may be empty).
    std::vector<float> directions;
    std::vector<float> customAnchors;
    Ref<RectTransform> fingerRoot;
    Ref<RectTransform> arrow;

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kPauseSeconds = 1.0f;
    static constexpr int kStartDelayFrames = 3;
    // Width over height of the layout the screens are drawn for.
    static constexpr float kPortraitAspect = 1080.0f / 1920.0f;

    struct Gesture {
        Vec2 start{0.0f};
        Vec2 target{0.0f};
    };
    // Where gesture `direction` starts and ends on an overlay of `size`.
    static Gesture GestureFor(const Vec2& direction, const Vec2& size);
    static float Ease(float t);
    static float ArrowLength(float t);
    // A hand swiping the one way a swipe letter (U R D L) names, over and
    // over, instantiated from `templateName` into the level loaded, so it
    // goes with the level: the hint's and the watch's. Null without the template.
    static GameObject* ShowSwipe(World& world, const std::string& templateName, char swipe);
    // The screen vector of a swipe letter, as a finger would draw it.
    static Vec2 ScreenDirection(char swipe);
    int GestureCount() const { return static_cast<int>(directions.size() / 2); }
    int CurrentGesture() const { return gesture_; }

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;

  private:
    Sequence ShowGestures();
    void PlaceForGesture(const Gesture& g, int index);
    void FadeHand(float alpha);
    RectTransform* rt_ = nullptr;
    int gesture_ = 0;
};
