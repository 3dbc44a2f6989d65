/*
 * Turns each named event into one JSON line and hands it to a JsonLinesFile under the world's save
 * folder. LogEvent drops whatever arrives before Initialise has been called and the ready delay
 * has passed on the real-time clock, while the "t" written in the line is game time.
 */
#include "platform/services/AppEventLog.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/storage/WorldSaves.h"

#include <algorithm>

namespace {
nlohmann::ordered_json ParamValue(const AppEventLog::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<int>(&v)) return *i;
    return ShortestDouble(std::get<float>(v));
}
} // namespace

AppEventLog::AppEventLog(World& world) : world_(world) {}

AppEventLog& AppEventLog::Of(const World& world) {
    return world.System<AppEventLog>();
}

bool AppEventLog::IsInitialised() const {
    // Worked out at each call, so a changed delay counts at once: initialised at 10 s with a delay
    // of 2, the log is ready from 12; raising the delay to 5 makes it wait until 15.
    return initialised_ && world_.time().realTime - initialisedAt_ >= readyDelay_;
}

void AppEventLog::Initialise() {
    // A repeated call must not move the start time, or the wait would begin again.
    if (initialised_) return;
    initialised_ = true;
    initialisedAt_ = world_.time().realTime;
}

void AppEventLog::LogEvent(const std::string& name, std::optional<float> valueToSum, const Params& params) {
    // As with a remote service, what is sent before it is ready is lost; the
    // game waits for it where an event matters.
    if (!IsInitialised()) return;
    nlohmann::ordered_json line;
    line["t"] = EventSeconds(world_.time());
    line["name"] = name;
    line["value"] =
        valueToSum ? nlohmann::ordered_json(ShortestDouble(*valueToSum)) : nlohmann::ordered_json();
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        map[key] = ParamValue(value);
    line["params"] = std::move(map);
    file_.Append(WorldSaves::Of(world_).Folder(), line);
}

void AppEventLog::SetReadyDelay(double seconds) {
    readyDelay_ = std::max(0.0, seconds);
}

void AppEventLog::Reset() {
    initialised_ = false;
    initialisedAt_ = 0;
    readyDelay_ = 0;
    file_.Reset();
}
