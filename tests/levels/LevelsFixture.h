#pragma once
// A headless engine over the small test catalogue in tests/levels/data, an
// in-memory Prefs store, and the steps a test takes: set the save before
// the managers start, start them, play moves as the board reports them, and
// see which level scene was loaded.
#include "../support/FreshEngine.h"
#include "board/Board.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class LevelsFixture : public ::testing::Test {
  protected:
    using GameMode = LevelManager::GameMode;

    LevelsFixture();
    ~LevelsFixture() override;

    // Loads the catalogue's first scene; `edit` may change the LevelManager
    // fields of the scene file before it is built.
    // Loads the test catalogue; with `runStartUp` also the frames in which
    // the screens load the first unfinished level, as when the app starts.
    void StartCatalogue(const std::function<void(nlohmann::json& fields)>& edit = {}, bool runStartUp = true);
    LevelManager& Manager() const;

    // Runs the frame at whose end a requested scene load happens, and
    // returns the name of the scene loaded then.
    std::string LoadedScene();
    // One move as the board makes it: counted, then the events raised.
    void Move();
    void Moves(int count);
    // Prepares a Classic level as finished in `moves` moves and completes it.
    void FinishClassic(int level, int moves);
    std::string Text(const Ref<Label>& label) const;
    int StarsShown() const;

    Board& board() { return engine.world().System<Board>(); }
    // A new world, so that no manager keeps anything of the game before;
    // the store is the test's to set.
    void NewGame() { fresh.Restart(); }

    FreshEngine fresh{
        EngineOptions{.contentRoot = KERF_TEST_DATA, .seed = 5, .headlessFrameTime = 1.0f / 60.0f}};
    Engine& engine = fresh.engine();
    // The save every game of the test plays on.
    Prefs& prefs() { return fresh.prefs(); }
};
