#pragma once
// The skins' answers to the services' grants (rewarded adverts, purchases),
// handed to every world's `SkinGrants` as the world makes it.
class World;

class SkinGrantsProvider {
  public:
    // Once at start, with the skins' behaviours.
    static void Register();

  private:
    static void UnlockSpecialOffer(World& world);
    static void UnlockRandomOnPage(World& world);
    static void UnlockMeshSkin(World& world, int index);
    static bool UnlockPremium(World& world);
};
