#pragma once
// The skins' part of `kerf script`: the dump's selected skins and open store,
// and the "store" action. Registered by the screens, which can open the store.
class SkinsScript {
  public:
    static void Register();
};
