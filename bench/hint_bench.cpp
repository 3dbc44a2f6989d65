// How long the in-level hint takes, as the game asks for it: a HintSearch
// loads the level into a world of its own on its thread, plays the swipes
// made so far, checks the board, searches and plays the answer out. Asked
// from every board on the recorded solution of the largest shipped level
// (most cells) and of the one with the most boards reachable; the goal is
// 0.5 s for each, and a board over it fails the run.
#include "BenchContent.h"
#include "app/GameSetup.h"
#include "board/BoardState.h"
#include "board/HintSearch.h"
#include "board/LevelRunner.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr double kBudgetMs = 500;

struct ShippedLevel {
    std::string file;
    std::string scene;
    std::string solution;
    int cells = 0;
    int reachable = 0;
};

std::vector<ShippedLevel> ShippedLevels() {
    std::vector<ShippedLevel> levels;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(KERF_CONTENT_DIR) + "/levels")) {
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "examples")
            continue;
        std::ifstream in(entry.path());
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
        if (!j.is_object() || !j.contains("solution") || !j.contains("size")) continue;
        levels.push_back({entry.path().string(), j.value("scene", ""), j["solution"].get<std::string>(),
                          j["size"][0].get<int>() * j["size"][1].get<int>(),
                          j.value("measures", nlohmann::json::object()).value("reachable", 0)});
    }
    std::sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    return levels;
}

// The board the game would show after `swipes`, read as the game reads it.
std::string KeyAfter(const ShippedLevel& level, const std::string& swipes) {
    Engine engine;
    LevelRunner run(engine);
    ContentErrors errors;
    run.Load(level.scene, errors);
    run.RunUntilStarted(36000);
    for (char c : swipes)
        run.Swipe(*LevelRunner::DirectionOf(c));
    run.RunUntilRest(run.Frames() + 36000);
    return BoardState::Read(engine.world()).Key();
}

void HintAlongTheSolution(benchmark::State& state, const ShippedLevel& level) {
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    std::vector<HintSearch::Request> requests;
    for (std::size_t k = 0; k < level.solution.size(); ++k) {
        HintSearch::Request r;
        r.engine = EngineOptions{};
        r.scene = level.scene;
        r.swipes = level.solution.substr(0, k);
        r.boardKey = KeyAfter(level, r.swipes);
        requests.push_back(std::move(r));
    }
    double worstMs = 0, totalMs = 0;
    int unanswered = 0;
    for (auto _ : state)
        for (const HintSearch::Request& r : requests) {
            const auto start = std::chrono::steady_clock::now();
            HintSearch search(r);
            const HintSearch::Answer a = search.Wait();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            if (a.kind != HintSearch::Answer::Kind::Move) ++unanswered;
        }
    state.SetLabel(level.file.substr(level.file.find("/levels/") + 8));
    state.counters["boards"] = static_cast<double>(requests.size());
    state.counters["worst_ms"] = worstMs;
    state.counters["mean_ms"] = totalMs / static_cast<double>(requests.size() * state.iterations());
    if (unanswered > 0) state.SkipWithError("a board on the solution got no hint");
    if (worstMs > kBudgetMs) state.SkipWithError("a hint took longer than 0.5 s");
}

void BM_HintOnTheLargestShippedLevel(benchmark::State& state) {
    const auto levels = ShippedLevels();
    HintAlongTheSolution(state,
                         *std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
                             return std::tie(a.cells, a.reachable) < std::tie(b.cells, b.reachable);
                         }));
}

void BM_HintOnTheLevelWithMostBoards(benchmark::State& state) {
    const auto levels = ShippedLevels();
    HintAlongTheSolution(
        state, *std::max_element(levels.begin(), levels.end(),
                                 [](const auto& a, const auto& b) { return a.reachable < b.reachable; }));
}

} // namespace

BENCHMARK(BM_HintOnTheLargestShippedLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HintOnTheLevelWithMostBoards)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
