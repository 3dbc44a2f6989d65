// What one analytics event costs the frame that sends it: a JSON line built,
// appended to the app-event log in a data folder and flushed (every event is
// flushed, so a killed game loses none). The goal is well under 0.1 ms, so a
// completion's four events never show in a frame.
#include "platform/content/ContentLibrary.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/ProgressEventLog.h"
#include "platform/storage/WorldSaves.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// A world whose logs go to a data folder of the benchmark's own.
struct DataFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kerf-event-log-bench";
    ContentLibrary library{""};
    Time time;
    World world{time, library};
    DataFolder() {
        std::filesystem::remove_all(dir);
        WorldSaves::Of(world).Use(nullptr, dir.string());
        AppEventLog::Of(world).Initialise();
    }
    ~DataFolder() {
        world.Clear();
        std::filesystem::remove_all(dir);
    }
};

void LevelCompleteEvent(benchmark::State& state) {
    DataFolder folder;
    AppEventLog& log = AppEventLog::Of(folder.world);
    const AppEventLog::Params params = {
        {"Level", 7}, {"Swipes", 12}, {"Time", 9.5f}, {"Gamemode", std::string("Classic")}};
    for (auto _ : state)
        log.LogEvent("Level_Complete", std::nullopt, params);
}
BENCHMARK(LevelCompleteEvent);

void ProgressionEvent(benchmark::State& state) {
    DataFolder folder;
    ProgressEventLog& log = ProgressEventLog::Of(folder.world);
    for (auto _ : state)
        log.Progression(ProgressEventLog::Status::Complete, "1.0.0", "00007", "Classic");
}
BENCHMARK(ProgressionEvent);

} // namespace

BENCHMARK_MAIN();
