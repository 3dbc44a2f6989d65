#pragma once
// The engine of a test that plays several games one after another, such as
// a table of cases: `Restart` puts a new engine, and with it a new world, in
// the place of the old one, so that no manager's state carries over from one
// case to the next. A reference taken to `engine()` stays good across
// restarts, because the new engine lives where the old one did. Every world
// made here plays on one store in memory, as a player's games play on one
// save: the test sets it before a game and reads it after, across restarts.
#include "platform/engine/Engine.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/WorldSaves.h"

#include <memory>
#include <optional>
#include <utility>

class FreshEngine {
  public:
    explicit FreshEngine(EngineOptions options) : options_(std::move(options)) { Start(); }

    Engine& engine() { return *engine_; }
    Prefs& prefs() { return *prefs_; }
    void Restart() {
        engine_.reset();
        Start();
    }

  private:
    void Start() {
        engine_.emplace(options_);
        WorldSaves::Of(engine_->world()).Use(prefs_, "");
    }

    EngineOptions options_;
    std::shared_ptr<Prefs> prefs_ = std::make_shared<Prefs>();
    std::optional<Engine> engine_;
};
