#pragma once
// The engine of a test that plays several games one after another, such as
// a table of cases: `Restart` puts a new engine, and with it a new world, in
// the place of the old one, so that no manager's state carries over from one
// case to the next. A reference taken to `engine()` stays good across
// restarts, because the new engine lives where the old one did.
#include "platform/engine/Engine.h"

#include <optional>
#include <utility>

class FreshEngine {
  public:
    explicit FreshEngine(EngineOptions options) : options_(std::move(options)) { engine_.emplace(options_); }

    Engine& engine() { return *engine_; }
    void Restart() {
        engine_.reset();
        engine_.emplace(options_);
    }

  private:
    EngineOptions options_;
    std::optional<Engine> engine_;
};
