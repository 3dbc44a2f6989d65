#pragma once
// The app-event service's level and ad events. Only the single-instance
// start-up is here so far; the events themselves come with the analytics.
#include "levels/LevelManager.h"
#include "platform/core/Behaviour.h"

#include <string>

class FBEvents : public Behaviour {
  public:
    static inline Ref<FBEvents> instance;

    void OnCreate() override;

    static void LogLevelStartEvent(int level, LevelManager::GameMode gameMode);
    static void LogLevelCompleteEvent(int level, LevelManager::GameMode gameMode);
    static void LogAchieveLevelEvent(const std::string& level, LevelManager::GameMode gameMode);
};
