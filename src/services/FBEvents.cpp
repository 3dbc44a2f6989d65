/*
 * Turns level and advert moments into named events with parameters for the world's AppEventLog.
 * The static Log methods build the parameters and pass them to one of two senders. The level
 * sender needs a registered instance, because a send that has to wait runs as a sequence on that
 * behaviour; the ad sender needs only the log. OnCreate registers the instance and starts the log,
 * so a level event sent before it is dropped.
 */
#include "services/FBEvents.h"

#include "board/Board.h"
#include "platform/core/World.h"

FBEvents::State& FBEvents::Of(World& world) {
    return world.System<State>();
}

void FBEvents::OnCreate() {
    State& s = Of(world());
    // A later copy stays inert and leaves the first one registered.
    if (s.instance && s.instance.get() != this) return;
    s.instance = Ref<FBEvents>(this);
    AppEventLog::Of(world()).Initialise();
    world().KeepAcrossLoads(gameObject());
}

void FBEvents::OnDestroy() {
    State& s = Of(world());
    // An inert duplicate may be destroyed while the first copy lives on, so only the registered
    // one may clear the slot.
    if (s.instance.get() == this) s.instance = nullptr;
}

void FBEvents::LogLevelStartEvent(World& world, int level, LevelManager::GameMode gameMode) {
    if (gameMode != LevelManager::GameMode::Classic) return;
    SendLevelEvent(world, "Level_Start", {{"Level", level}, {"Gamemode", LevelManager::ModeName(gameMode)}});
}

void FBEvents::LogLevelCompleteEvent(World& world, int level, LevelManager::GameMode gameMode) {
    if (gameMode != LevelManager::GameMode::Classic) return;
    // Read now: by the time a waiting event is sent the next level may be on.
    const Board& board = world.System<Board>();
    SendLevelEvent(world, "Level_Complete",
                   {{"Level", level},
                    {"Swipes", board.MovesCount()},
                    {"Time", board.TimeSinceFirstMove()},
                    {"Gamemode", LevelManager::ModeName(gameMode)}});
}

void FBEvents::LogAchieveLevelEvent(World& world, const std::string& level, LevelManager::GameMode gameMode) {
    if (gameMode != LevelManager::GameMode::Classic) return;
    SendLevelEvent(world, "fb_mobile_level_achieved",
                   {{"fb_level", level}, {"Gamemode", LevelManager::ModeName(gameMode)}});
}

void FBEvents::LogAdImpression(World& world, const std::string& adtype) {
    SendAdEvent(world, "fb_ad_impression", 1.0f, {{"fb_ad_type", adtype}});
}

void FBEvents::LogAdClickEvent(World& world, const std::string& adtype) {
    SendAdEvent(world, "fb_ad_click", 1.0f, {{"fb_ad_type", adtype}});
}

void FBEvents::LogRewardedAdOpen(World& world, const std::string& level, const std::string& tag) {
    // Carries no value, whereas an impression and a click pass 1 each.
    SendAdEvent(world, "fb_rewarded_ad_open", std::nullopt, {{"fb_level", level}, {"ad_type", tag}});
}

void FBEvents::SendLevelEvent(World& world, const std::string& name, AppEventLog::Params params) {
    State& s = Of(world);
    if (!s.instance) return;
    AppEventLog& log = AppEventLog::Of(world);
    if (log.IsInitialised()) {
        log.LogEvent(name, std::nullopt, params);
        return;
    }
    // The sequence outlives this call, so SendWhenReady takes its name and parameters by value;
    // references to the caller's strings would dangle after the first wait.
    s.instance->StartSequence(s.instance->SendWhenReady(name, std::move(params)));
}

void FBEvents::SendAdEvent(World& world, const std::string& name, std::optional<float> value,
                           AppEventLog::Params params) {
    AppEventLog& log = AppEventLog::Of(world);
    if (!log.IsInitialised()) return;
    log.LogEvent(name, value, params);
}

Sequence FBEvents::SendWhenReady(std::string name, AppEventLog::Params params) {
    // Readiness is tested before the first wait, and the log is fetched again after each frame,
    // not held across the suspension.
    while (!AppEventLog::Of(world()).IsInitialised())
        co_await NextFrame();
    AppEventLog::Of(world()).LogEvent(name, std::nullopt, params);
}
