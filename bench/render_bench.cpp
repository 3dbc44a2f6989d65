// What a frame of play costs on screen: a 9 x 9 level with 30 bricks and
// every kind of element, bricks sliding with their trails and particle
// bursts going off, drawn in a window at phone sizes. Each size is measured
// beside a frame that only clears and swaps, the floor no renderer can go
// below on that display; a run with the board at rest shows the frame most
// of play is made of. Before them, the memory a process needs to play at
// 1080 x 1920 is measured beside a bare GL window of that size, each in a
// fresh process. Needs a display (`make bench` uses xvfb-run with a screen
// of 1080 x 1920 when there is none).
#include "BenchContent.h"
#include "app/GameSetup.h"
#include "board/Board.h"
#include "board/LevelFile.h"
#include "board/LevelSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/window/sdl/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char* kLevel = R"({
  "scene": "Render Bench",
  "size": [9, 9],
  "floor": [
    "#..O....#",
    ".........",
    "..^...k..",
    ".........",
    "#.......#",
    "...._....",
    ".R.....1.",
    ".........",
    "##.....##"
  ],
  "bricks": [
    ".BB..BBB.",
    "BB.BBB.BB",
    "B......BB",
    "BB..B..BB",
    ".B.....B.",
    "BB.....11",
    "B.B......",
    ".BB......",
    "........."
  ],
  "edges": [
    {"kind": "saw", "x": 4, "y": 6, "side": "E"},
    {"kind": "saw", "x": 7, "y": 8, "side": "N", "big": true},
    {"kind": "door", "x": 4, "y": 9, "side": "E"}
  ],
  "groups": [ {"id": 1, "sequence": ["Left", "Right"]} ]
})";

// A swipe as most of play has it: two bricks sliding across an open board.
const char* kFewBricksLevel = R"({
  "scene": "Render Bench Few",
  "size": [9, 9],
  "floor": [
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    "........."
  ],
  "bricks": [
    ".........",
    ".........",
    "B........",
    ".........",
    ".........",
    ".........",
    "........B",
    ".........",
    "........."
  ]
})";

std::map<std::string, double> gMedians; // by benchmark name, milliseconds

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == field) {
            in >> value;
            return value;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

long ResidentKb() {
    return StatusKb("VmRSS:");
}

struct Stage {
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    GlRenderer* renderer = nullptr;
    double firstFrameMs = 0;

    // Without the renderer the window is bare: a GL context that only clears.
    bool Open(int width, int height, bool withLevel, std::string& error, bool withRenderer = true,
              const char* levelJson = kLevel) {
        const Clock::time_point start = Clock::now();
        WindowOptions wo;
        wo.width = width;
        wo.height = height;
        wo.vsync = false; // measure the work, not the display's rate
        window = Window::Open(wo, error);
        if (!window) return false;
        engine = std::make_unique<Engine>();
        if (withRenderer) {
            auto r = std::make_unique<GlRenderer>(KERF_CONTENT_DIR);
            renderer = r.get();
            engine->SetRenderer(std::move(r));
        }
        window->PumpEvents(engine->input(), engine->screen());
        if (!withLevel) return true;
        ContentErrors errors;
        std::optional<LevelFile> level = LevelFile::Parse(levelJson, "render bench", errors);
        if (!level) {
            error = ToString(errors);
            return false;
        }
        engine->content().AddScene(level->SceneName(), LevelSceneBuilder::BuildScene(*level));
        errors = engine->world().LoadSceneNow(level->SceneName());
        if (!errors.empty()) {
            error = ToString(errors);
            return false;
        }
        engine->Step(1.0f / 60.0f);
        window->Present();
        firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return true;
    }

    // Keeps the board busy as in play: a swipe every 30 frames, left and
    // right in turn, and every burst effect fired each second.
    void Play(int frame) {
        if (frame % 30 == 0) {
            const Vec2 dir((frame / 30) % 2 ? -1.0f : 1.0f, 0.0f);
            engine->input().InjectSwipe(dir, 200,
                                        Vec2(engine->screen().width, engine->screen().height) * 0.5f);
        }
        if (frame % 60 == 0)
            for (ParticleSystem* ps : engine->world().FindAll<ParticleSystem>())
                if (ps->ratePerUnit <= 0) ps->Play();
    }
};

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& frames) {
    const double median = Median(frames);
    gMedians[name] = median;
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = Percentile(frames, 0.9);
}

void ClearAndSwap(benchmark::State& state, int width, int height) {
    Stage stage;
    std::string error;
    if (!stage.Open(width, height, false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        stage.window->PumpEvents(stage.engine->input(), stage.engine->screen());
        GlRenderer::ClearOnly(stage.engine->screen(), Rgba{0.3f, 0.3f, 0.5f, 1});
        stage.window->Present();
        stage.window->Finish();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    Report(state, "clear " + std::to_string(width) + "x" + std::to_string(height), frames);
}

// The frame's work on the calling thread (game step and drawing commands)
// and the whole frame up to the swap.
void PlayLevel(benchmark::State& state, int width, int height, bool moving, bool fewBricks = false) {
    Stage stage;
    std::string error;
    if (!stage.Open(width, height, true, error, true, fewBricks ? kFewBricksLevel : kLevel)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> frames, submit;
    int frame = 0;
    int particles = 0, draws = 0;
    int drawnFrames = 0, incrementalFrames = 0;
    double redrawn = 0, rects = 0;
    for (auto _ : state) {
        if (moving) stage.Play(frame);
        ++frame;
        const Clock::time_point t0 = Clock::now();
        stage.window->PumpEvents(stage.engine->input(), stage.engine->screen());
        stage.engine->Step(1.0f / 60.0f);
        submit.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // As the game does: an unchanged picture stays on screen without a swap.
        if (!stage.renderer->LastFrameReused()) {
            stage.window->Present();
            stage.window->Finish();
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        particles = std::max(particles, stage.renderer->LastStats().particles);
        if (!stage.renderer->LastFrameReused()) {
            ++drawnFrames;
            incrementalFrames += stage.renderer->LastStats().incrementalFrames;
            redrawn += stage.renderer->LastStats().redrawnShare;
            rects += stage.renderer->LastStats().redrawnRects;
        }
        draws = std::max(draws, stage.renderer->LastStats().meshDraws);
    }
    Report(state,
           std::string(fewBricks ? "few "
                       : moving  ? "level "
                                 : "still ") +
               std::to_string(width) + "x" + std::to_string(height),
           frames);
    state.counters["submit_ms"] = Median(submit);
    state.counters["first_frame_ms"] = stage.firstFrameMs;
    state.counters["rss_mb"] = static_cast<double>(ResidentKb()) / 1024.0;
    state.counters["most_particles"] = particles;
    state.counters["mesh_draws"] = draws;
    state.counters["bricks"] = static_cast<double>(stage.engine->world().System<Board>().allBricks.size());
    // How many drawn frames were drawn over the last one, and the share of
    // the screen a drawn frame drew again on average.
    state.counters["incremental"] = drawnFrames ? static_cast<double>(incrementalFrames) / drawnFrames : 0.0;
    state.counters["redrawn"] = drawnFrames ? redrawn / drawnFrames : 0.0;
    state.counters["redrawn_rects"] = drawnFrames ? rects / drawnFrames : 0.0;
}

struct Memory {
    double peakMb = -1;  // the most the process held at once, start-up included
    double whileMb = -1; // what it holds at the end of its frames
};

// The memory a process holds, in a fresh process forked before any window
// opened, so that the bare window and the game each pay only for
// themselves: a window whose GL context only clears and swaps (no renderer,
// no shader), or the same window playing the level, for ten seconds of frames.
// With `alone`, says what it holds and ends the process right there, the
// window and game still up: a heap profiler's list of what was never freed
// is then what the side holds while playing (KERF_BENCH_HOLD=1 first waits
// for Enter, time to read /proc/PID/smaps).
Memory ResidentAfterFrames(int width, int height, bool playing, bool alone = false) {
    Memory mb;
    Stage stage;
    std::string error;
    if (!stage.Open(width, height, playing, error, playing)) return mb;
    for (int frame = 0; frame < 600; ++frame) {
        stage.window->PumpEvents(stage.engine->input(), stage.engine->screen());
        if (playing) {
            stage.Play(frame);
            stage.engine->Step(1.0f / 60.0f);
            if (stage.renderer->LastFrameReused()) continue;
        } else {
            GlRenderer::ClearOnly(stage.engine->screen(), Rgba{0.3f, 0.3f, 0.5f, 1});
        }
        stage.window->Present();
    }
    stage.window->Finish();
    mb.peakMb = static_cast<double>(StatusKb("VmHWM:")) / 1024.0;
    mb.whileMb = static_cast<double>(StatusKb("VmRSS:")) / 1024.0;
    if (alone) {
        std::printf("1080x1920 %s: %.1f MB resident (peak %.1f MB), pid %d\n",
                    playing ? "playing" : "bare window", mb.whileMb, mb.peakMb, static_cast<int>(::getpid()));
        std::fflush(stdout);
        if (std::getenv("KERF_BENCH_HOLD")) std::getchar();
        ::_exit(0);
    }
    return mb;
}

Memory ResidentInFreshProcess(int width, int height, bool playing) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(fds[0]);
        const Memory mb = ResidentAfterFrames(width, height, playing);
        [[maybe_unused]] const auto wrote = ::write(fds[1], &mb, sizeof mb);
        ::_exit(0);
    }
    ::close(fds[1]);
    Memory mb;
    if (::read(fds[0], &mb, sizeof mb) != static_cast<ssize_t>(sizeof mb)) mb = {};
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return mb;
}

} // namespace

int main(int argc, char** argv) {
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    // `--memory-alone playing|bare`: one side of the memory comparison in
    // this process, for a heap profiler or a look at its mappings.
    if (argc == 3 && std::string(argv[1]) == "--memory-alone") {
        ResidentAfterFrames(1080, 1920, std::string(argv[2]) == "playing", true);
        return 1; // the window did not open
    }
    const Memory bare = ResidentInFreshProcess(1080, 1920, false);
    const Memory playing = ResidentInFreshProcess(1080, 1920, true);
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        benchmark::RegisterBenchmark(("ClearAndSwap/" + size).c_str(), ClearAndSwap, w, h)
            ->UseManualTime()
            ->Iterations(300)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PlayLevel/" + size).c_str(), PlayLevel, w, h, true, false)
            ->UseManualTime()
            ->Iterations(300)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("StillLevel/" + size).c_str(), PlayLevel, w, h, false, false)
            ->UseManualTime()
            ->Iterations(300)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("PlayFewBricks/540x960", PlayLevel, 540, 960, true, true)
        ->UseManualTime()
        ->Iterations(300)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* size : {"540x960", "1080x1920"}) {
        const double floor = gMedians["clear " + std::string(size)],
                     level = gMedians["level " + std::string(size)];
        const double still = gMedians["still " + std::string(size)];
        if (floor > 0 && level > 0)
            std::printf(
                "%s: clear-and-swap %.2f ms; playing %.2f ms (%.1f times); at rest %.2f ms (%.1f times)\n",
                size, floor, level, level / floor, still, still / floor);
    }
    if (const double floor = gMedians["clear 540x960"], few = gMedians["few 540x960"]; floor > 0 && few > 0)
        std::printf("540x960, two bricks sliding: %.2f ms (%.1f times the clear-and-swap)\n", few,
                    few / floor);
    if (bare.whileMb > 0 && playing.whileMb > 0)
        std::printf("1080x1920 memory: playing %.1f MB resident, a bare GL window %.1f MB: %.1f MB above it "
                    "(at their peaks %.1f and %.1f MB: %.1f above)\n",
                    playing.whileMb, bare.whileMb, playing.whileMb - bare.whileMb, playing.peakMb,
                    bare.peakMb, playing.peakMb - bare.peakMb);
    return 0;
}
