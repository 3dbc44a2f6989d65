#pragma once
// A headless engine with an in-memory Prefs store and a skin catalogue built
// from a short description: the types of the brick skins (by letter) and how
// many saw and trail skins there are. A test sets saved keys first, then
// starts the manager as the first scene would.
#include "../support/FreshEngine.h"
#include "platform/engine/Engine.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// One letter per brick skin: N Normal, M MeshSkin, S SpecialSkin,
// O SpecialOffer, P Premium, E Empty.
struct SkinCatalogue {
    std::string bricks = "NNNNNNNNN";
    int saws = 9;
    int trails = 9;
    int lastNonSpecialSkin = 3;
    int premiumSkinIndex = 0;
    // Product identifier per brick index, for the legendary skins.
    std::vector<std::pair<int, std::string>> legendary;
};

class SkinsFixture : public ::testing::Test {
  protected:
    SkinsFixture();
    ~SkinsFixture() override;

    using Catalogue = SkinCatalogue;
    static nlohmann::json SceneFor(const Catalogue& catalogue);
    // Builds the scene as the first scene of a run; the manager loads then.
    void Start(const Catalogue& catalogue = {});
    // Ends the run as the app does and starts a fresh one over the same Prefs.
    void Restart(const Catalogue& catalogue = {});

    SkinManager& Manager() { return *SkinManager::Of(engine.world()).instance; }
    std::vector<int> Unlocked() { return Manager().unlockedBrickSkins.ids; }

    FreshEngine fresh{EngineOptions{.contentRoot = "", .seed = 11, .headlessFrameTime = 1.0f / 60.0f}};
    Engine& engine = fresh.engine();
    // The save every game of the test plays on.
    Prefs& prefs() { return fresh.prefs(); }
    int scenes_ = 0;
};
