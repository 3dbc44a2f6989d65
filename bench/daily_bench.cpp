// How long the daily level takes to make and prove on one core, over 30
// days in a row (the goal: at most 2 s for any of them, since the game makes
// it while the player is on the home screen), and whether every daily of a
// whole year is made at all.
#include "BenchContent.h"
#include "app/DailyMaker.h"
#include "board/LevelCode.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr double kGoalSeconds = 2.0;
const DailyLevel::Date kFirstDay{2027, 1, 1};

// The whole process on the CPU it started on, as one core of a phone would be.
void OnOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    sched_setaffinity(0, sizeof set, &set);
}

struct Quiet {
    Quiet() {
        Log::SetQuiet(true);
        OnOneCore();
    }
};

void BM_DailyLevelOnOneCore(benchmark::State& state) {
    static const Quiet quiet;
    const int days = static_cast<int>(state.range(0));
    double worst = 0, total = 0;
    int failed = 0, drawn = 0, over = 0;
    for (auto _ : state)
        for (int i = 0; i < days; ++i) {
            const auto date = DailyLevel::FromDayNumber(DailyLevel::DayNumber(kFirstDay) + i);
            const auto started = std::chrono::steady_clock::now();
            const DailyLevel::Made made = MakeDailyLevel(date, 1);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            worst = std::max(worst, took.count());
            total += took.count();
            drawn += made.drawn;
            std::string error;
            const auto level = made.level ? made.level->Check(error) : std::nullopt;
            failed += level && LevelCode::BrokenStartRule(*level).empty() ? 0 : 1;
            over += took.count() > kGoalSeconds ? 1 : 0;
        }
    state.counters["worst_seconds"] = worst;
    state.counters["mean_seconds"] = total / days;
    state.counters["boards_drawn_per_day"] = static_cast<double>(drawn) / days;
    state.counters["days_without_a_level"] = failed;
    state.counters["days_over_goal"] = over;
}

} // namespace

BENCHMARK(BM_DailyLevelOnOneCore)->Arg(30)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DailyLevelOnOneCore)
    ->Name("BM_DailyLevelOnOneCore/year")
    ->Arg(365)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
