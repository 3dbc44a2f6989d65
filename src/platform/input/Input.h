#pragma once
// Touch and mouse as fingers: each finger keeps where it went down, where it
// is now and whether it is still down. A finger-down notification is raised
// in the input step of the frame. Keyboard swipes arrive as short fingers so
// that they take the same road as a drag.
#include "platform/core/Event.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

// A turn of the mouse wheel over a point: notches > 0 away from the player
// (lists scroll back towards their top), fractions on smooth wheels.
struct WheelTurn {
    Vec2 screenPosition{0.0f};
    float notches = 0;
};

// A key of the keyboard or a button of a gamepad, by the name the backend
// gives it ("Up", "W", "Return", "Tab"; a pad's "Pad A", "Pad Up"...).
// What it does is the game's to decide: the same arrow swipes on the board
// and moves the focus on a menu.
struct KeyPress {
    std::string name;
    bool shift = false;
    // Ctrl (or a Mac's Command) held: Ctrl+Z takes a move back, Z alone does not.
    bool ctrl = false;
};

struct Finger {
    int id = 0;
    Vec2 startScreenPosition{0.0f};
    Vec2 screenPosition{0.0f};
    bool down = false;
};

class Input {
  public:
    // Raised for each new finger during the input step.
    Event<std::shared_ptr<const Finger>> onFingerDown;

    // Backends (window, scripted input) report raw events at any time; they
    // take effect at the next input step. Screen positions are in pixels,
    // x to the right and y up.
    void PressFinger(int id, const Vec2& position);
    void MoveFinger(int id, const Vec2& position);
    void ReleaseFinger(int id);
    // A whole swipe from the screen centre in `direction` (unit vector),
    // `length` pixels long, spread over the next frames. Returns its finger's id.
    int InjectSwipe(const Vec2& direction, float length, const Vec2& screenCenter);
    void TurnWheel(const Vec2& position, float notches);
    void PressKey(const KeyPress& key);

    // The input step: applies the raw events in order and notifies.
    void Step();
    const std::vector<std::shared_ptr<Finger>>& Fingers() const { return fingers_; }
    // The wheel turns of this frame.
    const std::vector<WheelTurn>& WheelTurns() const { return wheelTurns_; }
    // The keys pressed for this frame, in the order they went down.
    const std::vector<KeyPress>& Keys() const { return keys_; }

  private:
    enum class Kind { Press, Move, Release, Wheel, Key, EndOfFrame };
    struct RawEvent {
        Kind kind;
        int id;
        Vec2 position;
        float notches = 0;
        KeyPress key{};
    };
    std::shared_ptr<Finger> Find(int id) const;
    std::vector<RawEvent> queue_;
    std::vector<std::shared_ptr<Finger>> fingers_;
    std::vector<WheelTurn> wheelTurns_;
    std::vector<KeyPress> keys_;
    int nextSyntheticId_ = 1000;
};
