#include "board/SwipeDirection.h"

#include "board/Board.h"
#include "platform/core/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiEvents.h"

#include <algorithm>

void SwipeDirection::OnCreate() {
    float& distance = world().System<Board>().swipeTargetDistance;
    if (distance < 0) distance = 0.1f * static_cast<float>(std::min(Screen::Width(), Screen::Height()));
}

float SwipeDirection::TargetDistance() const {
    return world().System<Board>().swipeTargetDistance;
}

void SwipeDirection::OnEnable() {
    Engine::Current().input().onFingerDown.AddListener(
        [this](std::shared_ptr<const Finger> finger) { OnNewTouch(std::move(finger)); }, this);
}

void SwipeDirection::OnDisable() {
    Engine::Current().input().onFingerDown.RemoveListenersOf(this);
}

void SwipeDirection::OnNewTouch(std::shared_ptr<const Finger> finger) {
    lastFinger = std::move(finger);
    swipePerformed = false;
}

void SwipeDirection::SetHeld(World& world, const void* holder, bool held) {
    std::set<const void*>& holders = world.System<Board>().swipeHolders;
    if (held)
        holders.insert(holder);
    else
        holders.erase(holder);
}

bool SwipeDirection::Held(const World& world) {
    return !world.System<Board>().swipeHolders.empty();
}

// A drag that scrolls a list over the board (the level select's) is the
// list's, whichever of the two steps first in the frame.
bool SwipeDirection::OnScrollView(const Finger& finger) {
    UiEvents::ProcessFrame(world());
    return UiEvents::IsFingerOnScrollView(finger.id);
}

void SwipeDirection::OnFrame() {
    if (swipePerformed || !lastFinger || !lastFinger->down) return;
    // The touch is used up, so it does not swipe once the screen over the
    // board goes while the finger is still down.
    if (Held(world()) || OnScrollView(*lastFinger)) {
        swipePerformed = true;
        return;
    }
    const Vec2 delta = lastFinger->screenPosition - lastFinger->startScreenPosition;
    if (glm::length(delta) <= TargetDistance()) return;
    swipePerformed = true;
    onSwipe.Raise(glm::normalize(delta));
}
