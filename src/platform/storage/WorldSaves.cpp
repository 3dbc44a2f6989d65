#include "platform/storage/WorldSaves.h"

#include "platform/core/World.h"

#include <utility>

WorldSaves& WorldSaves::Of(const World& world) {
    return world.System<WorldSaves>();
}

void WorldSaves::Use(std::shared_ptr<Prefs> store, std::string folder) {
    if (store) prefs_ = std::move(store);
    folder_ = std::move(folder);
}

// Beside the world system that holds it, so that both builds' stores share one definition.
Prefs& Prefs::Of(const World& world) {
    return WorldSaves::Of(world).prefs();
}
