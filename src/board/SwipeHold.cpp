#include "board/SwipeHold.h"

#include "board/SwipeDirection.h"

void SwipeHold::OnEnable() {
    SwipeDirection::SetHeld(this, true);
}

void SwipeHold::OnDisable() {
    SwipeDirection::SetHeld(this, false);
}

void SwipeHold::OnDestroy() {
    SwipeDirection::SetHeld(this, false);
}
