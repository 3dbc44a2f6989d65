#pragma once
// The canvas's side of the level manager's and the coupons' events: the menu
// when a list ends, the mode's screens, the finish screens, the reward and
// the counters. It subscribes as a world makes each of those states, before
// the analytics of services, whose registration follows the screens'.
class World;

class LevelScreensListener {
  public:
    // Once at start, with the screens' behaviours.
    static void Register();

  private:
    static void UpdateRewardText(World& world);
};
