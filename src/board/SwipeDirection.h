#pragma once
// Turns the latest touch into at most one swipe, raised as soon as the
// finger has travelled far enough from where it went down.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"

#include <memory>
#include <set>

class SwipeDirection : public Behaviour {
  public:
    // Pixels a finger must travel; computed once for the whole process.
    static inline float targetDistance = -1;

    std::shared_ptr<const Finger> lastFinger;
    bool swipePerformed = false;
    // The unit direction of the swipe on screen, x to the right and y up.
    Event<Vec2> onSwipe;

    void OnNewTouch(std::shared_ptr<const Finger> finger);

    // Screens laid over the board (an advert, the try-again overlay) hold its
    // swipes while they are up: a drag begun on them must not move the bricks
    // behind. Each holder holds or lets go for itself.
    static void SetHeld(const void* holder, bool held);
    static bool Held() { return !holders_.empty(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    bool OnScrollView(const Finger& finger);
    static inline std::set<const void*> holders_;
};
