// A soak: every shipped level (content/levels, the examples left out) played to completion by its own
// solution, ten rounds in one process. Whatever a level leaves behind when the next one replaces it —
// objects, sequences, cached content, listeners — shows as resident memory that keeps growing from
// round to round. The goal: after the first round (caches filled) memory stays within 5 %. The run fails
// when a level does not complete or memory grows past that.
#include "BenchContent.h"
#include "app/GameSetup.h"
#include "board/LevelFile.h"
#include "board/LevelRunner.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 10;
constexpr double kAllowedGrowth = 0.05;
constexpr int kMaxFrames = 36000;

struct ShippedLevel {
    std::string scene;
    std::vector<Brick::Direction> swipes;
};

std::vector<ShippedLevel> ShippedLevels() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KERF_CONTENT_DIR) / "levels"))
        if (entry.path().extension() == ".json" && entry.path().parent_path().filename() != "examples")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<ShippedLevel> levels;
    for (const fs::path& file : files) {
        ContentErrors errors;
        const auto level = LevelFile::Load(file, errors);
        if (!level) continue; // not a level file (a pack's notes)
        ShippedLevel shipped{level->SceneName(), {}};
        std::string error;
        if (!LevelRunner::ParseSwipes(level->Solution(), error, shipped.swipes)) continue;
        levels.push_back(std::move(shipped));
    }
    return levels;
}

// Resident memory in bytes, from the kernel's own count.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

bool PlayToCompletion(Engine& engine, const ShippedLevel& level) {
    LevelRunner run(engine);
    ContentErrors errors;
    if (run.Load(level.scene, errors) != LevelRunner::LoadResult::Loaded) return false;
    if (!run.RunUntilStarted(kMaxFrames)) return false;
    for (Brick::Direction d : level.swipes)
        run.Swipe(d);
    const bool settled = run.RunUntilSettled(kMaxFrames);
    return run.CurrentStatus(!settled) == LevelRunner::Status::Complete;
}

void BM_EveryShippedLevelTenTimes(benchmark::State& state) {
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    const std::vector<ShippedLevel> levels = ShippedLevels();
    std::vector<double> resident;
    int incomplete = 0;
    for (auto _ : state) {
        Engine engine(EngineOptions{});
        for (int round = 0; round < kRounds; ++round) {
            for (const ShippedLevel& level : levels)
                incomplete += PlayToCompletion(engine, level) ? 0 : 1;
            resident.push_back(ResidentBytes());
        }
    }
    const double first = resident.front();
    const double highest = *std::max_element(resident.begin() + 1, resident.end());
    const double growth = (highest - first) / first;
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["incomplete"] = incomplete;
    state.counters["rss_round1_MiB"] = first / (1024 * 1024);
    state.counters["rss_highest_MiB"] = highest / (1024 * 1024);
    state.counters["growth_pct"] = growth * 100;
    if (levels.empty()) state.SkipWithError("no shipped level found");
    if (incomplete > 0) state.SkipWithError("a shipped level did not complete with its solution");
    if (growth > kAllowedGrowth) state.SkipWithError("resident memory grew past 5% after the first round");
}

BENCHMARK(BM_EveryShippedLevelTenTimes)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
