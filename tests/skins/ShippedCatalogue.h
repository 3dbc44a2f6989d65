#pragma once
// A fixture holding the game's own skin catalogue (the "Skin Catalogue"
// template) alone in a scene, with a fresh in-memory store.
#include "app/GameSetup.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

class ShippedCatalogue : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameBehaviours();
        engine.content().AddScene("Catalogue Only",
                                  nlohmann::json::parse(R"({"objects": [{"template": "Skin Catalogue"}]})"));
        const ContentErrors errors = engine.world().LoadSceneNow("Catalogue Only");
        ASSERT_TRUE(errors.empty()) << ToString(errors);
        ASSERT_TRUE(SkinManager::Of(engine.world()).instance);
    }
    void TearDown() override { engine.world().Clear(); }

    // A fixed frame time makes 60 frames one second.
    Engine engine{
        EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1, .headlessFrameTime = 1.0f / 60.0f}};
};
