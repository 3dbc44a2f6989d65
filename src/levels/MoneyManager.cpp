#include "levels/MoneyManager.h"

#include "platform/core/World.h"
#include "platform/storage/Prefs.h"

#include <algorithm>
#include <limits>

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
    const int held = Crystals();
    const long long change = static_cast<long long>(value) - held;
    crystals = Prefs::UpdateInt("crystals", held, [&](int stored) {
        const long long total = stored + change;
        return static_cast<int>(
            std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    });
}

void MoneyManager::ResetStatics() {
    crystals = -1;
}
