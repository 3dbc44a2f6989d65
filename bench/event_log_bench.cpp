// What one analytics event costs the frame that sends it: a JSON line built,
// appended to the app-event log in a data folder and flushed (every event is
// flushed, so a killed game loses none). The goal is well under 0.1 ms, so a
// completion's four events never show in a frame.
#include "platform/core/AppInfo.h"
#include "platform/services/AppEventLog.h"
#include "platform/services/ProgressEventLog.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

struct DataFolder {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kerf-event-log-bench";
    DataFolder() {
        std::filesystem::remove_all(dir);
        AppInfo::SetDataPath(dir.string());
        AppEventLog::Reset();
        ProgressEventLog::Reset();
        AppEventLog::Initialise();
    }
    ~DataFolder() {
        AppInfo::SetDataPath("");
        AppEventLog::Reset();
        ProgressEventLog::Reset();
        std::filesystem::remove_all(dir);
    }
};

void LevelCompleteEvent(benchmark::State& state) {
    DataFolder folder;
    const AppEventLog::Params params = {
        {"Level", 7}, {"Swipes", 12}, {"Time", 9.5f}, {"Gamemode", std::string("Classic")}};
    for (auto _ : state)
        AppEventLog::LogEvent("Level_Complete", std::nullopt, params);
}
BENCHMARK(LevelCompleteEvent);

void ProgressionEvent(benchmark::State& state) {
    DataFolder folder;
    for (auto _ : state)
        ProgressEventLog::Progression(ProgressEventLog::Status::Complete, "1.0.0", "00007", "Classic");
}
BENCHMARK(ProgressionEvent);

} // namespace

BENCHMARK_MAIN();
