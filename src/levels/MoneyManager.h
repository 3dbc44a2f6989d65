#pragma once
// The crystals the player holds: read from Prefs on first use, written at
// every change.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class MoneyManager : public Behaviour {
  public:
    static inline Ref<MoneyManager> instance;
    // -1 until first read.
    static inline int crystals = -1;

    void OnCreate() override;

    static MoneyManager* Instance();
    // Changing the value refreshes no display; callers that change crystals
    // visibly ask the screens to.
    static int Crystals();
    static void SetCrystals(int value);
    // Adds `change` (a reward, a pack, or a price as a negative change), the
    // total held within an int: a reward on a full purse leaves it full.
    static void AddCrystals(long long change);
    static void ResetStatics();
};
