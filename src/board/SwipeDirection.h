#pragma once
// Turns the latest touch into at most one swipe, raised as soon as the
// finger has travelled far enough from where it went down.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"

#include <memory>

class World;

class SwipeDirection : public Behaviour {
  public:
    std::shared_ptr<const Finger> lastFinger;
    bool swipePerformed = false;
    // The unit direction of the swipe on screen, x to the right and y up.
    Event<Vec2> onSwipe;

    void OnNewTouch(std::shared_ptr<const Finger> finger);

    // Screens laid over the board (an advert, the try-again overlay) hold its
    // swipes while they are up: a drag begun on them must not move the bricks
    // behind. Each holder holds or lets go for itself; the hold is on the
    // swipes of `world`.
    static void SetHeld(World& world, const void* holder, bool held);
    static bool Held(const World& world);
    // Pixels a finger must travel; worked out once per world.
    float TargetDistance() const;

    // Rule state (see RuleState.h): input, before any rule sees it.
    template <class V> void RuleState(V& v) {
        v.Unkept(lastFinger), v.Unkept(swipePerformed), v.Unkept(onSwipe);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    bool OnScrollView(const Finger& finger);
};
