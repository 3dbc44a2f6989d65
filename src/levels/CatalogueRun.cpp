/*
 * Drives an engine to one chosen level in ordered steps, each relying on the one before. The first
 * step that fails puts its reason in `error` and returns false, leaving the world as it then
 * stands.
 */
#include "levels/CatalogueRun.h"

#include "board/LevelSceneBuilder.h"
#include "platform/engine/Engine.h"

bool CatalogueRun::Start(Engine& engine, LevelManager::GameMode mode, int level, std::string& error,
                         const std::string& firstScene) {
    // LevelManager asks CanLoadScene before it requests a level, so the level scenes have to be in
    // the content before the first scene starts.
    LevelSceneBuilder::AddLevelScenes(engine.content());
    World& world = engine.world();
    const ContentErrors errors = world.LoadSceneNow(firstScene);
    if (!errors.empty()) {
        error = "the first scene \"" + firstScene + "\" cannot be loaded:\n" + ToString(errors);
        return false;
    }
    if (!LevelManager::Instance(world)) {
        error = "the first scene \"" + firstScene + "\" holds no LevelManager";
        return false;
    }
    // As when the app starts: the first scene's start-up loads the first
    // unfinished level; then the mode and level are picked as a player would.
    engine.RunFrames(2);
    // False keeps SetGameMode from loading the next unfinished level; it only switches the mode
    // and reads its progress.
    LevelManager::SetGameMode(world, mode, false);
    LevelManager::LoadLevel(world, level);
    engine.RunFrames(1);
    if (world.SceneName() == firstScene) {
        error = std::string("level ") + std::to_string(level) + " of " + LevelManager::ModeName(mode) +
                " names no scene that can be loaded";
        return false;
    }
    if (!world.LastLoadErrors().empty()) {
        error = "the level scene \"" + world.SceneName() + "\" cannot be built:\n" +
                ToString(world.LastLoadErrors());
        return false;
    }
    return true;
}
