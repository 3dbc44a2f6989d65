#pragma once
// The crystals the player holds: read from Prefs on first use, written at
// every change.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

class MoneyManager : public Behaviour {
  public:
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<MoneyManager> instance;
        // -1 until first read.
        int crystals = -1;
    };
    static State& Of(World& world);

    void OnCreate() override;

    static MoneyManager* Instance(World& world);
    // Changing the value refreshes no display; callers that change crystals
    // visibly ask the screens to.
    static int Crystals(World& world);
    static void SetCrystals(World& world, int value);
    // Adds `change` (a reward, a pack, or a price as a negative change), the
    // total held within an int: a reward on a full purse leaves it full.
    static void AddCrystals(World& world, long long change);
};
