#include "services/FBEvents.h"

#include "board/Board.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"

void FBEvents::OnCreate() {
    // A later copy stays inert and leaves the first one registered.
    if (instance && instance.get() != this) return;
    instance = Ref<FBEvents>(this);
    if (!AppEventLog::IsInitialised()) AppEventLog::Initialise();
    world().KeepAcrossLoads(gameObject());
}

void FBEvents::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void FBEvents::LogLevelStartEvent(int level, LevelManager::GameMode gameMode) {
    if (gameMode != LevelManager::GameMode::Classic) return;
    SendLevelEvent("Level_Start", {{"Level", level}, {"Gamemode", LevelManager::ModeName(gameMode)}});
}

void FBEvents::LogLevelCompleteEvent(int level, LevelManager::GameMode gameMode) {
    if (gameMode != LevelManager::GameMode::Classic) return;
    // Read now: by the time a waiting event is sent the next level may be on.
    const Board& board = Engine::Current().world().System<Board>();
    SendLevelEvent("Level_Complete", {{"Level", level},
                                      {"Swipes", board.MovesCount()},
                                      {"Time", board.TimeSinceFirstMove()},
                                      {"Gamemode", LevelManager::ModeName(gameMode)}});
}

void FBEvents::LogAchieveLevelEvent(const std::string& level, LevelManager::GameMode gameMode) {
    if (gameMode != LevelManager::GameMode::Classic) return;
    SendLevelEvent("fb_mobile_level_achieved",
                   {{"fb_level", level}, {"Gamemode", LevelManager::ModeName(gameMode)}});
}

void FBEvents::LogAdImpression(const std::string& adtype) {
    SendAdEvent("fb_ad_impression", 1.0f, {{"fb_ad_type", adtype}});
}

void FBEvents::LogAdClickEvent(const std::string& adtype) {
    SendAdEvent("fb_ad_click", 1.0f, {{"fb_ad_type", adtype}});
}

void FBEvents::LogRewardedAdOpen(const std::string& level, const std::string& tag) {
    SendAdEvent("fb_rewarded_ad_open", std::nullopt, {{"fb_level", level}, {"ad_type", tag}});
}

void FBEvents::SendLevelEvent(const std::string& name, AppEventLog::Params params) {
    if (!instance) return;
    if (AppEventLog::IsInitialised()) {
        AppEventLog::LogEvent(name, std::nullopt, params);
        return;
    }
    instance->StartSequence(instance->SendWhenReady(name, std::move(params)));
}

void FBEvents::SendAdEvent(const std::string& name, std::optional<float> value, AppEventLog::Params params) {
    if (!AppEventLog::IsInitialised()) return;
    AppEventLog::LogEvent(name, value, params);
}

Sequence FBEvents::SendWhenReady(std::string name, AppEventLog::Params params) {
    while (!AppEventLog::IsInitialised())
        co_await NextFrame();
    AppEventLog::LogEvent(name, std::nullopt, params);
}
