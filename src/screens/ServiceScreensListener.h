#pragma once
// The canvas's side of the services' requests: the counters after a payout,
// the screen before the purchase store, and the rewarded grants that play on
// through the canvas. It subscribes as a world makes the requests' system.
class World;

class ServiceScreensListener {
  public:
    // Once at start, with the screens' behaviours.
    static void Register();

  private:
    static void ShowLastScreen(World& world);
    static void RestartLevel(World& world);
    static void AddMoreTurns(World& world);
    static void AcceptChallenge(World& world);
    static void ShowHome(World& world);
};
