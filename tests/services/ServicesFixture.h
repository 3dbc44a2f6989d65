#pragma once
// A headless engine with the persistent managers the services work with
// (levels, money, the ads, the app events) built from an in-memory first
// scene, an in-memory Prefs store, and every service back at its start.
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class ServicesFixture : public ::testing::Test {
  protected:
    ServicesFixture();
    ~ServicesFixture() override;

    // Builds the first scene; `edit` may change the TimedAds fields first.
    void Start(const std::function<void(nlohmann::json& adsFields)>& edit = {});
    void SetGameTime(double seconds);
    LocalAdNetwork& Network() { return LocalAdNetwork::Of(engine.world()); }
    // The names of the app events logged so far, in order.
    std::vector<std::string> AppEventNames();

    Engine engine{EngineOptions{.contentRoot = "", .seed = 3, .headlessFrameTime = 1.0f / 60.0f}};
    Prefs& prefs() { return Prefs::Of(engine.world()); }
};
