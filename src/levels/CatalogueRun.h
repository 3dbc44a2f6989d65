#pragma once
// Plays a catalogue level the way the game reaches it: the first scene with
// its persistent managers is loaded, then the mode and level are chosen
// through LevelManager, so the level comes with its turn or time limit, its
// reward and its place in the stored progress. For headless tools (the
// simulator) and tests; the progress goes to the world's own store.
#include "levels/LevelManager.h"

#include <string>

class Engine;

class CatalogueRun {
  public:
    // Makes the level files loadable, loads `firstScene`, switches to `mode`
    // and loads its level `level` (1-based; 0-based for the two turn and time
    // challenge modes, as LevelManager counts them), then runs the one frame
    // at whose end the level scene replaces the first scene. False, with a
    // message in `error`, when the first scene has no LevelManager or the
    // level names no scene that can be loaded.
    static bool Start(Engine& engine, LevelManager::GameMode mode, int level, std::string& error,
                      const std::string& firstScene = "Main");
};
