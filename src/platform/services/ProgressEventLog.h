#pragma once
// The game-analytics service: progression events (a status and three level
// strings) and design events (a name and a value). Ours appends them to
// events/progress-events.jsonl in the world's data folder (none for a world
// that was handed no saves: its lines are only kept in memory):
//   {"t": ..., "kind": "progression", "status": "Start" | "Complete", "levels": [a, b, c]}
//   {"t": ..., "kind": "design", "name": "...", "value": <float>}
// Each world has its own, reached through Of.
#include "platform/core/WorldSystem.h"
#include "platform/services/JsonLinesFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class World;

class ProgressEventLog : public WorldSystem {
  public:
    enum class Status { Start, Complete };

    explicit ProgressEventLog(World& world);
    static ProgressEventLog& Of(const World& world);

    void Initialise() { initialised_ = true; }
    bool IsInitialised() const { return initialised_; }
    void Progression(Status status, const std::string& level1, const std::string& level2,
                     const std::string& level3);
    void Design(const std::string& name, float value);

    const std::vector<nlohmann::ordered_json>& Logged() const { return file_.Kept(); }
    // Where each logged line stands among the lines of both event logs.
    const std::vector<std::uint64_t>& LoggedOrder() const { return file_.KeptOrder(); }
    void Reset();

  private:
    void Append(const nlohmann::ordered_json& line);

    World& world_;
    bool initialised_ = false;
    JsonLinesFile file_{"events/progress-events.jsonl"};
};
