#pragma once
// Play with the keyboard or a gamepad alone. On every screen the reachable
// buttons (the ones a tap could press) take the focus in the order of the
// layout: an arrow or the stick moves it to the nearest button that way, Tab
// and the shoulders step through them in reading order, Return or A presses
// it, and a frame drawn around it shows where it is. Over a board that takes
// swipes the moves swipe instead, until Tab (or Return) brings the focus out;
// the back key puts it away again. Any screen takes part without code of its
// own, since the focus asks only what the screen shows.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "screens/KeyBindings.h"

#include <memory>
#include <vector>

class Button;
class RectTransform;
class World;

class FocusNavigator : public Behaviour {
  public:
    // The frame drawn around the focused button, under this object's canvas.
    Ref<RectTransform> ring;
    // Canvas units the frame stands off the button's edge.
    float margin = 14;

    static FocusNavigator* Instance(World& world);
    // The focused button, or null when the focus is put away.
    Button* Focused() const;
    // The back key's first duty over a board: put the focus away, so the
    // arrows swipe again. False when there was nothing to put away.
    bool PutAwayOverBoard();

    // The reachable buttons in reading order: rows top to bottom, each left to right.
    static std::vector<Button*> InReadingOrder(World& world);
    // The nearest of `candidates` from `from` in a screen direction (y up), or null.
    static Button* NearestToward(Button& from, const Vec2& direction, const std::vector<Button*>& candidates);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

  private:
    bool BoardTakesSwipes() const;
    void Handle(const KeyPress& key, bool board);
    void Capture(KeyBindings& bindings, const KeyPress& key);
    void Move(const Vec2& direction);
    void Step(int by);
    void Press();
    void Show(Button* button);
    void KeepFocusOnScreen();
    void PlaceRing();
    void Swipe(const Vec2& direction);

    Ref<Button> focused_;
    bool engaged_ = false;
    bool wasBoard_ = false;
    std::vector<int> swipeFingers_; // fingers this put down, which are keys, not a hand
};
