/*
 * Writes progression and design events as JSON lines told apart by their "kind", both passing
 * through Append to one JsonLinesFile under the world's save folder. Lines are taken whether or
 * not Initialise was called; that flag is only reported back.
 */
#include "platform/services/ProgressEventLog.h"

#include "platform/core/World.h"
#include "platform/storage/WorldSaves.h"

ProgressEventLog::ProgressEventLog(World& world) : world_(world) {}

ProgressEventLog& ProgressEventLog::Of(const World& world) {
    return world.System<ProgressEventLog>();
}

void ProgressEventLog::Progression(Status status, const std::string& level1, const std::string& level2,
                                   const std::string& level3) {
    nlohmann::ordered_json line;
    line["t"] = EventSeconds(world_.time());
    line["kind"] = "progression";
    line["status"] = status == Status::Start ? "Start" : "Complete";
    // Three strings in braces become a JSON array, and an empty one keeps its place in it.
    line["levels"] = {level1, level2, level3};
    Append(line);
}

void ProgressEventLog::Design(const std::string& name, float value) {
    nlohmann::ordered_json line;
    line["t"] = EventSeconds(world_.time());
    line["kind"] = "design";
    line["name"] = name;
    line["value"] = ShortestDouble(value);
    Append(line);
}

void ProgressEventLog::Append(const nlohmann::ordered_json& line) {
    file_.Append(WorldSaves::Of(world_).Folder(), line);
}

void ProgressEventLog::Reset() {
    initialised_ = false;
    file_.Reset();
}
