#pragma once
// The canvas's side of the skin screens' requests: the counters, the home and
// purchase store screens, the finish screen's extra and the offer's pause.
// It subscribes as a world makes the requests' system.
class World;

class SkinScreensListener {
  public:
    // Once at start, with the screens' behaviours.
    static void Register();

  private:
    static void ShowHome(World& world);
    static void ShowPurchaseStore(World& world);
    static void ShowModeHome(World& world);
    static void MarkNewSkinShown(World& world);
};
