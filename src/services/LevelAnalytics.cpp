/*
 * Translates the level manager's events into analytics calls. Register installs a setup hook,
 * which attaches the listeners to a world's LevelManager::State, and these call SendLoading and
 * SendCompletion. Progression events go out in every mode, while the app events and the completion
 * time are sent for Classic levels only.
 */
#include "services/LevelAnalytics.h"

#include "board/Board.h"
#include "levels/LevelManager.h"
#include "platform/core/World.h"
#include "services/FBEvents.h"
#include "services/ProgressAnalytics.h"

void LevelAnalytics::Register() {
    World::AddSystemSetup<LevelManager::State>("analytics", [](World& world, LevelManager::State& s) {
        // These listeners refer to the world by reference and are given no owner to remove them
        // by, so the world has to outlive the state that holds them.
        s.onManagerCreated.AddListener([&world] { ProgressAnalytics::Initialize(world); });
        s.onLevelLoading.AddListener([&world](int index) { SendLoading(world, index); });
        s.onLevelCompleted.AddListener([&world] { SendCompletion(world); });
    });
}

// The progression event names the level asked for; the app event the level
// set, which a Classic list past its end leaves as it was.
void LevelAnalytics::SendLoading(World& world, int index) {
    const LevelManager::GameMode mode = LevelManager::CurrentGameMode(world);
    ProgressAnalytics::NewProgressionEvent(world, ProgressAnalytics::ProgressionStatus::Start,
                                           ProgressAnalytics::ApplicationVersion(),
                                           LevelManager::LevelText(index), LevelManager::ModeName(mode));
    FBEvents::LogLevelStartEvent(world, LevelManager::CurrentLevel(world), mode);
}

void LevelAnalytics::SendCompletion(World& world) {
    // The level is read from the manager, not passed in, so the completion must be announced
    // before the manager moves to the next level.
    const int level = LevelManager::CurrentLevel(world);
    const LevelManager::GameMode mode = LevelManager::CurrentGameMode(world);
    const std::string version = ProgressAnalytics::ApplicationVersion();
    ProgressAnalytics::NewProgressionEvent(world, ProgressAnalytics::ProgressionStatus::Complete, version,
                                           LevelManager::LevelText(level), LevelManager::ModeName(mode));
    FBEvents::LogLevelCompleteEvent(world, level, mode);
    // The level achieved is the one after the completed one: with the current level at 4, the text
    // is made from 5.
    FBEvents::LogAchieveLevelEvent(world, LevelManager::LevelText(level + 1), mode);
    if (mode == LevelManager::GameMode::Classic)
        ProgressAnalytics::NewDesignEvent(
            world, "LevelCompletionTime:" + version + ":" + LevelManager::LevelText(level),
            world.System<Board>().TimeSinceFirstMove());
}
