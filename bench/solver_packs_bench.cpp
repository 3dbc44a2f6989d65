// Every shipped level solved on two cores: `kerf levels --json` of this build
// against an older kerf, run in turns so that both meet the same load on a
// shared machine, the best of three runs each, and their ratio. The older
// program is named by KERF_OLD_KERF; KERF_OLD_CONTENT is its content folder
// (its scenes and templates with this build's levels, so both solve the same
// boards). Without them only this build's side is timed.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
    double seconds = -1;
    long peakKb = 0; // the largest process of the run
};

// The first two CPUs this process may use, for the child to keep to.
cpu_set_t TwoCpus() {
    cpu_set_t mine, two;
    CPU_ZERO(&mine);
    CPU_ZERO(&two);
    sched_getaffinity(0, sizeof mine, &mine);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &mine)) CPU_SET(cpu, &two), ++taken;
    return two;
}

Run Time(const std::vector<std::string>& argv) {
    const cpu_set_t cpus = TwoCpus();
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        sched_setaffinity(0, sizeof cpus, &cpus);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1), ::dup2(null, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    Run run;
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    run.peakKb = usage.ru_maxrss;
    return run;
}

std::string ThisKerf() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kerf").string();
}

void BM_PacksOnTwoCores(benchmark::State& state) {
    const char* oldKerf = std::getenv("KERF_OLD_KERF");
    const char* oldContent = std::getenv("KERF_OLD_CONTENT");
    const bool compare = oldKerf && oldContent;
    const std::vector<std::string> now{ThisKerf(), "levels", "--json", "--content", KERF_CONTENT_DIR};
    const std::vector<std::string> before =
        compare ? std::vector<std::string>{oldKerf, "levels", "--json", "--content", oldContent}
                : std::vector<std::string>{};
    Run bestNow, bestBefore;
    const auto keep = [](Run& best, const Run& r) {
        if (r.seconds >= 0 && (best.seconds < 0 || r.seconds < best.seconds)) best = r;
    };
    for (auto _ : state)
        for (int round = 0; round < 3; ++round) {
            keep(bestNow, Time(now));
            if (compare) keep(bestBefore, Time(before));
        }
    if (bestNow.seconds < 0 || (compare && bestBefore.seconds < 0)) {
        state.SkipWithError("a kerf levels run failed");
        return;
    }
    state.counters["seconds"] = bestNow.seconds;
    state.counters["peak_mb"] = static_cast<double>(bestNow.peakKb) / 1024.0;
    if (!compare) return;
    state.counters["before_seconds"] = bestBefore.seconds;
    // The older solver forks its workers: this is its largest process, not their sum.
    state.counters["before_largest_process_mb"] = static_cast<double>(bestBefore.peakKb) / 1024.0;
    state.counters["speedup"] = bestBefore.seconds / bestNow.seconds;
}

} // namespace

BENCHMARK(BM_PacksOnTwoCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
