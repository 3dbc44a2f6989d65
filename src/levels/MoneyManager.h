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
    static void ResetStatics();
};
