#include "levels/MoneyManager.h"

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/storage/Prefs.h"

MoneyManager::State& MoneyManager::Of(World& world) {
    return world.System<State>();
}

void MoneyManager::OnCreate() {
    State& s = Of(world());
    if (s.instance && s.instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    s.instance = Ref<MoneyManager>(this);
    world().KeepAcrossLoads(gameObject());
}

MoneyManager* MoneyManager::Instance(World& world) {
    return Of(world).instance.get();
}

int MoneyManager::Crystals(World& world) {
    State& s = Of(world);
    if (s.crystals < 0) s.crystals = Prefs::Of(world).GetInt("crystals", 0);
    return s.crystals;
}

// Callers set the new total from the one they read; the change is applied to the stored total in one
// transaction, so a total written by anyone else since is added to rather than overwritten.
void MoneyManager::SetCrystals(World& world, int value) {
    AddCrystals(world, static_cast<long long>(value) - Crystals(world));
}

void MoneyManager::AddCrystals(World& world, long long change) {
    const int held = Crystals(world);
    Of(world).crystals = Prefs::Of(world).UpdateInt(
        "crystals", held, [&](int stored) { return kmath::AddSaturated(stored, change); });
}
