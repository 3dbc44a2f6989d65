#pragma once
// The app-event service's events: level start and completion of Classic
// levels, and the impressions, clicks and openings of adverts. Level events
// wait, frame by frame, for the service to be ready; ad events are dropped
// while it is not.
#include "levels/LevelManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/services/AppEventLog.h"

#include <string>

class FBEvents : public Behaviour {
  public:
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<FBEvents> instance;
    };
    static State& Of(World& world);

    void OnCreate() override;
    void OnDestroy() override;

    static void LogLevelStartEvent(World& world, int level, LevelManager::GameMode gameMode);
    static void LogLevelCompleteEvent(World& world, int level, LevelManager::GameMode gameMode);
    static void LogAchieveLevelEvent(World& world, const std::string& level, LevelManager::GameMode gameMode);
    static void LogAdImpression(World& world, const std::string& adtype);
    static void LogAdClickEvent(World& world, const std::string& adtype);
    static void LogRewardedAdOpen(World& world, const std::string& level, const std::string& tag);

  private:
    static void SendLevelEvent(World& world, const std::string& name, AppEventLog::Params params);
    static void SendAdEvent(World& world, const std::string& name, std::optional<float> value,
                            AppEventLog::Params params);
    Sequence SendWhenReady(std::string name, AppEventLog::Params params);
};
