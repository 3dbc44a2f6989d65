#include "services/FBEvents.h"

#include "platform/core/World.h"

void FBEvents::OnCreate() {
    // A later copy stays inert and leaves the first one registered.
    if (instance && instance.get() != this) return;
    instance = Ref<FBEvents>(this);
    world().KeepAcrossLoads(gameObject());
}

void FBEvents::LogLevelStartEvent(int, LevelManager::GameMode) {}
void FBEvents::LogLevelCompleteEvent(int, LevelManager::GameMode) {}
void FBEvents::LogAchieveLevelEvent(const std::string&, LevelManager::GameMode) {}
