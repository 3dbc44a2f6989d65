/*
 * Keeps one state for the whole process behind static functions and turns each event into a JSON
 * line for its file, once Initialise has been called and the ready delay has run out.
 */
#include "platform/services/AppEventLog.h"

#include "platform/core/Time.h"
#include "platform/services/JsonLinesFile.h"

#include <algorithm>

namespace {
struct State {
    bool initialised = false;
    double initialisedAt = 0;
    double readyDelay = 0;
    JsonLinesFile file{"events/app-events.jsonl"};
};
// Made on first use, so it does not depend on the order in which static objects are set up.
State& S() {
    static State state;
    return state;
}

nlohmann::ordered_json ParamValue(const AppEventLog::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<int>(&v)) return *i;
    return ShortestDouble(std::get<float>(v));
}
} // namespace

bool AppEventLog::IsInitialised() {
    // Initialised at 10.0 with a delay of 2, it turns true at 12.0. The delay is read at each
    // call, so raising it can make a ready log unready again.
    return S().initialised && Time::Now().realTime - S().initialisedAt >= S().readyDelay;
}

void AppEventLog::Initialise() {
    if (S().initialised) return;
    S().initialised = true;
    S().initialisedAt = Time::Now().realTime;
}

void AppEventLog::LogEvent(const std::string& name, std::optional<float> valueToSum, const Params& params) {
    // As with a remote service, what is sent before it is ready is lost; the
    // game waits for it where an event matters.
    if (!IsInitialised()) return;
    nlohmann::ordered_json line;
    line["t"] = EventSeconds();
    line["name"] = name;
    // A missing value is written as null, so each line has the same four fields.
    line["value"] =
        valueToSum ? nlohmann::ordered_json(ShortestDouble(*valueToSum)) : nlohmann::ordered_json();
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    // A key given twice keeps its first place and takes its last value.
    for (const auto& [key, value] : params)
        map[key] = ParamValue(value);
    line["params"] = std::move(map);
    S().file.Append(line);
}

void AppEventLog::SetReadyDelay(double seconds) {
    S().readyDelay = std::max(0.0, seconds);
}
double AppEventLog::ReadyDelay() {
    return S().readyDelay;
}

const std::vector<nlohmann::ordered_json>& AppEventLog::Logged() {
    return S().file.Kept();
}

const std::vector<std::uint64_t>& AppEventLog::LoggedOrder() {
    return S().file.KeptOrder();
}

void AppEventLog::Reset() {
    S().initialised = false;
    S().initialisedAt = 0;
    S().readyDelay = 0;
    S().file.Reset();
}
