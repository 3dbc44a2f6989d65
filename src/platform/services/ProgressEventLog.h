#pragma once
// The game-analytics service: progression events (a status and three level
// strings) and design events (a name and a value). Ours appends them to
// events/progress-events.jsonl in the data folder:
//   {"t": ..., "kind": "progression", "status": "Start" | "Complete", "levels": [a, b, c]}
//   {"t": ..., "kind": "design", "name": "...", "value": <float>}
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

class ProgressEventLog {
  public:
    enum class Status { Start, Complete };

    static void Initialise();
    static bool IsInitialised();
    static void Progression(Status status, const std::string& level1, const std::string& level2,
                            const std::string& level3);
    static void Design(const std::string& name, float value);

    static const std::vector<nlohmann::ordered_json>& Logged();
    // Where each logged line stands among the lines of both event logs.
    static const std::vector<std::uint64_t>& LoggedOrder();
    static void Reset();
};
