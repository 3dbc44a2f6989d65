// Loading a level-sized scene must not show as a hitch between levels: a
// board of 300 objects, each with a collider and a few fields, built into a
// fresh World from an already parsed scene.
#include "BenchContent.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {
constexpr int kObjects = 300;

nlohmann::json ColliderFields(int i) {
    return {{"size", {0.9, 1.0, 0.9}}, {"isTrigger", i % 3 == 0}, {"center", {0.0, 0.5, 0.0}}};
}

// Objects written out one by one, as a hand-made scene would be.
nlohmann::json PlainScene() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < kObjects; ++i)
        objects.push_back({{"name", "Cell " + std::to_string(i)},
                           {"tag", "Brick"},
                           {"layer", "Bricks"},
                           {"position", {i % 20, 0, i / 20}},
                           {"behaviours", {{{"type", "BoxCollider"}, {"fields", ColliderFields(i)}}}}});
    return {{"objects", objects}};
}

// The same board made from one template with per-object overrides, as the
// level builder makes its scenes.
nlohmann::json TemplateScene() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < kObjects; ++i)
        objects.push_back({{"template", "Cell"},
                           {"position", {i % 20, 0, i / 20}},
                           {"fields", {{"BoxCollider", {{"isTrigger", i % 3 == 0}}}}}});
    return {{"objects", objects}};
}

nlohmann::json CellTemplate() {
    return {{"name", "Cell"},
            {"tag", "Brick"},
            {"layer", "Bricks"},
            {"behaviours", {{{"type", "BoxCollider"}, {"fields", ColliderFields(1)}}}},
            {"children", {{{"name", "Mesh"}}}}};
}

void LoadScene(benchmark::State& state, const char* scene) {
    Time time;
    ContentLibrary library("");
    library.AddScene("Plain", PlainScene());
    library.AddScene("Templated", TemplateScene());
    library.AddTemplate("Cell", CellTemplate());
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(time, library);
        state.ResumeTiming();
        const ContentErrors errors = library.BuildScene(*world, scene);
        benchmark::DoNotOptimize(errors.size());
        if (!errors.empty()) state.SkipWithError(ToString(errors).c_str());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

void BM_LoadPlainScene(benchmark::State& state) {
    LoadScene(state, "Plain");
}
void BM_LoadTemplatedScene(benchmark::State& state) {
    LoadScene(state, "Templated");
}
} // namespace

BENCHMARK(BM_LoadPlainScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTemplatedScene)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
