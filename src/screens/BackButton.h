#pragma once
// The back key (Esc, a gamepad's B) first puts away a keyboard focus shown
// over the board, so the arrows swipe again. Otherwise it does what the top screen's own back,
// close or no-thanks control does (the control marked `backKey`), and
// nothing on a screen that shows none, so it never replays a screen the
// player has left. In a level with nothing laid over the board it goes
// home, where the level waits for the next swipe; on home it asks before
// the game closes.
class GameObject;
class World;

class BackButton {
  public:
    // False only when there are no screens to ask with: the game closes.
    static bool Press(World& world);
    // The uncovered back-key control drawn topmost, or null.
    static GameObject* TopControl(World& world);
};
