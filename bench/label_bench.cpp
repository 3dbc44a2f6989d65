// What a long text costs: laying it out grows in step with its length, and a label that shows it
// lays it out once, so a frame that draws it again costs the same for a hundred characters as for a
// hundred thousand (a broken locale must not stop the window: 10,000 characters once took half a
// second a frame). Run with the shipped font (content/fonts/Font.ttf).
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LongText(std::size_t length) {
    std::string text;
    while (text.size() < length)
        text += "words of a locale gone wrong ";
    text.resize(length);
    return text;
}

void LayoutText(benchmark::State& state) {
    Font::SetContentRoot(KERF_CONTENT_DIR);
    const std::string text = LongText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Font::Default().LayoutText(text, 48, 600));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LayoutText)->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::oN);

// One frame's drawing of a label whose text did not change, shrunk to fit as the game's labels are.
void LabelFrame(benchmark::State& state) {
    Font::SetContentRoot(KERF_CONTENT_DIR);
    Engine engine{EngineOptions{.contentRoot = KERF_CONTENT_DIR, .seed = 1}};
    GameObject& root = engine.world().CreateObject("Canvas");
    root.Add<Canvas>();
    root.Add<RectTransform>();
    GameObject& text = engine.world().CreateObject("Text", &root);
    text.Add<RectTransform>().PlaceInParent({100, 100, 600, 160});
    Label& label = text.Add<Label>();
    label.autoSize = true;
    label.text = LongText(static_cast<std::size_t>(state.range(0)));
    UiMesh first;
    label.Populate(first); // the one layout, shrinking and cutting included
    for (auto _ : state) {
        UiMesh mesh;
        label.Populate(mesh);
        benchmark::DoNotOptimize(mesh.QuadCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LabelFrame)->RangeMultiplier(10)->Range(100, 100'000)->Complexity(benchmark::o1);

} // namespace

BENCHMARK_MAIN();
