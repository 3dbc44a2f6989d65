#pragma once
// The app-event service's events: level start and completion of Classic
// levels, and the impressions, clicks and openings of adverts. Level events
// wait, frame by frame, for the service to be ready; ad events are dropped
// while it is not.
#include "levels/LevelManager.h"
#include "platform/core/Behaviour.h"
#include "platform/services/AppEventLog.h"

#include <string>

class FBEvents : public Behaviour {
  public:
    static inline Ref<FBEvents> instance;

    void OnCreate() override;
    void OnDestroy() override;

    static void LogLevelStartEvent(int level, LevelManager::GameMode gameMode);
    static void LogLevelCompleteEvent(int level, LevelManager::GameMode gameMode);
    static void LogAchieveLevelEvent(const std::string& level, LevelManager::GameMode gameMode);
    static void LogAdImpression(const std::string& adtype);
    static void LogAdClickEvent(const std::string& adtype);
    static void LogRewardedAdOpen(const std::string& level, const std::string& tag);

  private:
    static void SendLevelEvent(const std::string& name, AppEventLog::Params params);
    static void SendAdEvent(const std::string& name, std::optional<float> value, AppEventLog::Params params);
    Sequence SendWhenReady(std::string name, AppEventLog::Params params);
};
