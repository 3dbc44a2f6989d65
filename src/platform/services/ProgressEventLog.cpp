/*
 * Turns analytics calls into JSON lines and appends them to one file object, which also supplies
 * the lines that Logged and LoggedOrder hand back. The static methods share a single state,
 * created on first use. The initialised flag is there for callers to query: Progression and Design
 * append without checking it.
 */
#include "platform/services/ProgressEventLog.h"

#include "platform/services/JsonLinesFile.h"

namespace {
struct State {
    bool initialised = false;
    JsonLinesFile file{"events/progress-events.jsonl"};
};
State& S() {
    static State state;
    return state;
}
} // namespace

void ProgressEventLog::Initialise() {
    S().initialised = true;
}
bool ProgressEventLog::IsInitialised() {
    return S().initialised;
}

void ProgressEventLog::Progression(Status status, const std::string& level1, const std::string& level2,
                                   const std::string& level3) {
    // An ordered_json keeps its members in insertion order, so the order of these assignments is
    // the order of the keys.
    nlohmann::ordered_json line;
    line["t"] = EventSeconds();
    line["kind"] = "progression";
    line["status"] = status == Status::Start ? "Start" : "Complete";
    line["levels"] = {level1, level2, level3};
    S().file.Append(line);
}

void ProgressEventLog::Design(const std::string& name, float value) {
    nlohmann::ordered_json line;
    line["t"] = EventSeconds();
    line["kind"] = "design";
    line["name"] = name;
    line["value"] = ShortestDouble(value);
    S().file.Append(line);
}

const std::vector<nlohmann::ordered_json>& ProgressEventLog::Logged() {
    return S().file.Kept();
}

const std::vector<std::uint64_t>& ProgressEventLog::LoggedOrder() {
    return S().file.KeptOrder();
}

void ProgressEventLog::Reset() {
    S().initialised = false;
    S().file.Reset();
}
