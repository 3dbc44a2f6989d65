#include "levels/MoneyManager.h"

#include "platform/storage/Prefs.h"
#include "platform/core/World.h"

void MoneyManager::OnCreate() {
    if (instance && instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = Ref<MoneyManager>(this);
    world().KeepAcrossLoads(gameObject());
}

MoneyManager* MoneyManager::Instance() {
    return instance.get();
}

int MoneyManager::Crystals() {
    if (crystals < 0) crystals = Prefs::GetInt("crystals", 0);
    return crystals;
}

void MoneyManager::SetCrystals(int value) {
    crystals = value;
    Prefs::SetInt("crystals", value);
}

void MoneyManager::ResetStatics() {
    crystals = -1;
}
