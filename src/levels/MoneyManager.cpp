#include "levels/MoneyManager.h"

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"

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

// Callers set the new total from the one they read; the change is applied to the stored total in one
// transaction, so a total written by anyone else since is added to rather than overwritten.
void MoneyManager::SetCrystals(int value) {
    AddCrystals(static_cast<long long>(value) - Crystals());
}

void MoneyManager::AddCrystals(long long change) {
    crystals = Prefs::UpdateInt("crystals", Crystals(),
                                [&](int stored) { return kmath::AddSaturated(stored, change); });
}

void MoneyManager::ResetStatics() {
    crystals = -1;
}
