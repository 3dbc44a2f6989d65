// How long the solver takes on a 9 x 9 level with a dozen bricks, two saws
// and a hole, how that scales with the number of worker threads and the size
// of the level, and how long every shipped level takes.
#include "BenchContent.h"
#include "app/GameSetup.h"
#include "board/BoardSnapshot.h"
#include "board/Brick.h"
#include "board/LevelFile.h"
#include "board/LevelRunner.h"
#include "board/LevelSceneBuilder.h"
#include "board/Solver.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// Walls under columns 2, 4, 6 and 9 catch bricks falling south on row 5,
// from where they run east into the hole one after another; the saws split
// the two pairs on their way. Optimum: 11 swipes.
constexpr const char* kDozenBricks = R"({
  "scene": "Solver Bench Dozen",
  "size": [9, 9],
  "floor":  [".........", ".........", ".........", ".........", "........O",
             ".#.#.#..#", ".........", ".........", "........."],
  "bricks": ["...B....B", ".B..BB...", ".B.B....B", ".........", "B.B.B.B..",
             ".........", ".........", ".........", "........."],
  "edges":  [{"kind": "saw", "x": 3, "y": 5, "side": "N"},
             {"kind": "saw", "x": 5, "y": 6, "side": "E", "big": true}]
})";

// The same board with half the bricks. Optimum: 8 swipes.
constexpr const char* kHalfDozen = R"({
  "scene": "Solver Bench Half Dozen",
  "size": [9, 9],
  "floor":  [".........", ".........", ".........", ".........", "........O",
             ".#.#.#..#", ".........", ".........", "........."],
  "bricks": ["...B.....", ".B..BB...", ".B.B.....", ".........", ".........",
             ".........", ".........", ".........", "........."],
  "edges":  [{"kind": "saw", "x": 3, "y": 5, "side": "N"},
             {"kind": "saw", "x": 5, "y": 6, "side": "E", "big": true}]
})";

// The level is built and started once; every solve starts from it and
// leaves it untouched.
struct StartedLevel {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LevelRunner> run;
    std::string scene;
};

StartedLevel& Started(const char* levelJson) {
    static StartedLevel level;
    ContentErrors errors;
    auto file = LevelFile::Parse(levelJson, "bench level", errors);
    if (!file) {
        std::fprintf(stderr, "%s", ToString(errors).c_str());
        std::abort();
    }
    if (level.scene == file->SceneName()) return level;
    level.run.reset();
    level.engine.reset();
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    level.engine = std::make_unique<Engine>();
    level.engine->content().AddScene(file->SceneName(), LevelSceneBuilder::BuildScene(*file));
    level.run = std::make_unique<LevelRunner>(*level.engine);
    if (level.run->Load(file->SceneName(), errors) != LevelRunner::LoadResult::Loaded ||
        !level.run->RunUntilStarted(36000)) {
        std::fprintf(stderr, "bench level does not start: %s", ToString(errors).c_str());
        std::abort();
    }
    level.scene = file->SceneName();
    return level;
}

void Solve(benchmark::State& state, const char* levelJson, int expectedMoves) {
    StartedLevel& level = Started(levelJson);
    Solver::Options options;
    options.workers = static_cast<int>(state.range(0));
    Solver::Result result;
    for (auto _ : state) {
        result = Solver::Solve(*level.run, options);
        benchmark::DoNotOptimize(result.moves);
    }
    if (!result.failure.empty())
        state.SkipWithError(result.failure.c_str());
    else if (!result.solvable || result.moves != expectedMoves)
        state.SkipWithError("the solver missed the known optimum");
    state.counters["states"] = result.states;
    state.counters["swipes"] =
        benchmark::Counter(result.swipesPlayed, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SolveDozenBricks(benchmark::State& state) {
    Solve(state, kDozenBricks, 11);
}
void BM_SolveHalfDozenBricks(benchmark::State& state) {
    Solve(state, kHalfDozen, 8);
}

// Every level of the packs, each started in an engine of its own and solved
// as `kerf solve` does; the answer must be the optimum its file records.
void BM_SolveShippedLevels(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    for (const char* pack :
         {"BonusSwipesLimit", "BonusTimeLimit", "ButtonsAndBoosters", "Classic", "Picture", "SwipeLimit"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(KERF_CONTENT_DIR) + "/levels/" + pack))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    Solver::Options options;
    options.workers = static_cast<int>(state.range(0));
    int swipes = 0, missed = 0;
    for (auto _ : state)
        for (const auto& file : files) {
            std::ifstream in(file);
            const int optimum = nlohmann::json::parse(in).value("optimum", -1);
            Engine engine;
            LevelRunner run(engine);
            ContentErrors errors;
            if (run.Load(file.string(), errors) != LevelRunner::LoadResult::Loaded ||
                !run.RunUntilStarted(36000)) {
                ++missed;
                continue;
            }
            const Solver::Result result = Solver::Solve(run, options);
            swipes += result.swipesPlayed;
            if (!result.failure.empty() || !result.solvable || result.moves != optimum) ++missed;
        }
    if (missed > 0) state.SkipWithError("a shipped level was not solved in its recorded optimum");
    state.counters["levels"] = static_cast<double>(files.size());
    state.counters["swipes"] = benchmark::Counter(swipes, benchmark::Counter::kIsIterationInvariantRate);
}

// CPU time of this process and every process it forks from now on (the
// solver's workers), from a task clock counter
// that the children inherit.
class TreeCpuClock {
  public:
    TreeCpuClock() {
        perf_event_attr attr{};
        attr.size = sizeof attr;
        attr.type = PERF_TYPE_SOFTWARE;
        attr.config = PERF_COUNT_SW_TASK_CLOCK;
        attr.inherit = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~TreeCpuClock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Valid() const { return fd_ >= 0; }
    // Milliseconds so far; children count once they have exited.
    double Ms() const {
        std::uint64_t ns = 0;
        if (fd_ < 0 || ::read(fd_, &ns, sizeof ns) != static_cast<ssize_t>(sizeof ns)) return -1;
        return static_cast<double>(ns) / 1e6;
    }

  private:
    int fd_ = -1;
};

// Plays `swipes` from the started level in a forked child, as `kerf sim`
// plays them: all queued, then run until the game settles.
void ReplayInChild(LevelRunner& run, const std::string& swipes) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string error;
        std::vector<Brick::Direction> directions;
        LevelRunner::ParseSwipes(swipes, error, directions);
        for (Brick::Direction d : directions)
            run.Swipe(d);
        run.RunUntilSettled(run.Frames() + 36000);
        ::_exit(0);
    }
    if (pid > 0) ::waitpid(pid, nullptr, 0);
}

// One explored swipe against one swipe replayed as the simulator plays it,
// both in CPU time over every process involved.
void BM_ExploredAgainstReplayedSwipe(benchmark::State& state) {
    StartedLevel& level = Started(kDozenBricks);
    Solver::Options options;
    Solver::Result result;
    double exploredMs = 0, replayedMs = 0;
    for (auto _ : state) {
        TreeCpuClock solveClock;
        if (!solveClock.Valid()) {
            state.SkipWithError("no task clock counter (perf_event_paranoid?)");
            return;
        }
        result = Solver::Solve(*level.run, options);
        exploredMs = solveClock.Ms() / std::max(1, result.swipesPlayed);
        // The solution played to the win, less a child that plays nothing, over its swipes.
        TreeCpuClock replayClock;
        ReplayInChild(*level.run, "");
        const double none = replayClock.Ms();
        ReplayInChild(*level.run, result.swipes);
        const double solution = replayClock.Ms() - none;
        replayedMs = (solution - none) / static_cast<double>(std::max<std::size_t>(1, result.swipes.size()));
    }
    state.counters["explored_ms"] = exploredMs;
    state.counters["replayed_ms"] = replayedMs;
    state.counters["ratio"] = replayedMs > 0 ? exploredMs / replayedMs : 0;
    std::printf("solver: %.3f ms of CPU per explored swipe, %.3f ms per swipe replayed as kerf sim plays it: "
                "%.1f times\n",
                exploredMs, replayedMs, replayedMs > 0 ? exploredMs / replayedMs : 0.0);
}

// What keeping and putting back one board costs the solver's workers: a
// snapshot taken and restored on the bench level, some swipes in (two pairs
// cut, bricks stretched), in a forked child so the started level stays untouched.
void BM_BoardSnapshotTakeAndRestore(benchmark::State& state) {
    StartedLevel& level = Started(kDozenBricks);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        LevelRunner& run = *level.run;
        BoardSnapshot snapshot(run);
        std::string error;
        run.Swipe(Brick::Direction::Down);
        run.RunUntilRest(run.Frames() + 6000);
        for (Brick::Direction d : {Brick::Direction::Right, Brick::Direction::Left, Brick::Direction::Up}) {
            run.PlayQueuedMove(d);
            run.RunUntilRest(run.Frames() + 6000);
        }
        double result[3] = {-1, 0, 0};
        if (auto bytes = snapshot.Take(error)) {
            constexpr int kRounds = 2000;
            const auto began = std::chrono::steady_clock::now();
            for (int i = 0; i < kRounds; ++i) {
                snapshot.Restore(*bytes, error);
                benchmark::DoNotOptimize(snapshot.Take(error));
            }
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - began;
            result[0] = took.count() / kRounds;
            result[1] = static_cast<double>(bytes->size());
        }
        [[maybe_unused]] const ssize_t wrote = ::write(pipeFds[1], result, sizeof result);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    double result[3] = {-1, 0, 0};
    for (auto _ : state)
        if (pid > 0 && ::read(pipeFds[0], result, sizeof result) != static_cast<ssize_t>(sizeof result))
            result[0] = -1;
    ::close(pipeFds[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    if (result[0] < 0) {
        state.SkipWithError("the bench level gave no snapshot");
        return;
    }
    state.counters["take_and_restore_us"] = result[0];
    state.counters["bytes"] = result[1];
}

int Cores() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void Workers(benchmark::internal::Benchmark* b) {
    for (int w : {1, 2, 4, 8})
        b->Args({w});
    b->Args({Cores()});
}

} // namespace

BENCHMARK(BM_BoardSnapshotTakeAndRestore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ExploredAgainstReplayedSwipe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SolveDozenBricks)->Apply(Workers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SolveHalfDozenBricks)
    ->Args({1})
    ->Args({Cores()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK(BM_SolveShippedLevels)
    ->Args({1})
    ->Args({2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
