#pragma once
// The crystals the player holds, read from Prefs on first use.
#include "platform/Behaviour.h"

class MoneyManager : public Behaviour {
public:
    void OnCreate() override;
    void OnDestroy() override;

    static MoneyManager* Instance();
    static int Crystals();
    static void SetCrystals(int value);
    static void ResetStatics();
};
