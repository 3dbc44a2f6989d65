#pragma once
// The desktop's back key (Esc): leaves the current screen for the one
// before it (`LastState`), and is the way out of the game only on the home
// screen. The in-level screen goes back to home, where the level waits
// behind the home screen for the next swipe: going back to the screen
// before it would return to the last level's finish screen, and from there
// to the level again, so the player could never reach home and leave.
class BackButton {
  public:
    // True when a screen was left; false when the game should close.
    static bool Press();
};
