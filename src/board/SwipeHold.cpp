/*
 * Holds the board's swipes from enable to disable, with destruction as a second release.
 */
#include "board/SwipeHold.h"

#include "board/SwipeDirection.h"

void SwipeHold::OnEnable() {
    SwipeDirection::SetHeld(world(), this, true);
}

void SwipeHold::OnDisable() {
    SwipeDirection::SetHeld(world(), this, false);
}

void SwipeHold::OnDestroy() {
    SwipeDirection::SetHeld(world(), this, false);
}
