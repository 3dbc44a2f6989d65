#pragma once
// The app-event service: named events with an optional value to sum and a
// parameter map. Ours appends them to events/app-events.jsonl in the world's
// data folder (none for a world that was handed no saves: its lines are only
// kept in memory):
//   {"t": <game seconds>, "name": "...", "value": null | <float>, "params": {...}}
// It reports itself initialised only `readyDelay` seconds (real time) after
// Initialise, so that the game's waiting for it can be seen and tested.
// Each world has its own, reached through Of.
#include "platform/core/WorldSystem.h"
#include "platform/services/JsonLinesFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class World;

class AppEventLog : public WorldSystem {
  public:
    using Value = std::variant<std::string, int, float>;
    // Parameters keep the order they were given in.
    using Params = std::vector<std::pair<std::string, Value>>;

    explicit AppEventLog(World& world);
    static AppEventLog& Of(const World& world);

    bool IsInitialised() const;
    void Initialise();
    void LogEvent(const std::string& name, std::optional<float> valueToSum, const Params& params);

    void SetReadyDelay(double seconds);
    double ReadyDelay() const { return readyDelay_; }

    // The lines logged since start (bounded), for tools and tests.
    const std::vector<nlohmann::ordered_json>& Logged() const { return file_.Kept(); }
    // Where each logged line stands among the lines of both event logs.
    const std::vector<std::uint64_t>& LoggedOrder() const { return file_.KeptOrder(); }
    // Never initialised, nothing logged; the file is opened afresh.
    void Reset();

  private:
    World& world_;
    bool initialised_ = false;
    double initialisedAt_ = 0;
    double readyDelay_ = 0;
    JsonLinesFile file_{"events/app-events.jsonl"};
};
