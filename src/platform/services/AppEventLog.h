#pragma once
// The app-event service: named events with an optional value to sum and a
// parameter map. Ours appends them to events/app-events.jsonl in the data
// folder:
//   {"t": <game seconds>, "name": "...", "value": null | <float>, "params": {...}}
// It reports itself initialised only `readyDelay` seconds (real time) after
// Initialise, so that the game's waiting for it can be seen and tested.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class AppEventLog {
  public:
    using Value = std::variant<std::string, int, float>;
    // Parameters keep the order they were given in.
    using Params = std::vector<std::pair<std::string, Value>>;

    static bool IsInitialised();
    static void Initialise();
    static void LogEvent(const std::string& name, std::optional<float> valueToSum, const Params& params);

    static void SetReadyDelay(double seconds);
    static double ReadyDelay();

    // The lines logged since start (bounded), for tools and tests.
    static const std::vector<nlohmann::ordered_json>& Logged();
    // Where each logged line stands among the lines of both event logs.
    static const std::vector<std::uint64_t>& LoggedOrder();
    // Never initialised, nothing logged; the file is opened afresh.
    static void Reset();
};
