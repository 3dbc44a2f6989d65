// `kerf solve LEVEL [--max-moves N]`: the fewest counted swipes that complete
// a level, found by playing candidate swipes through the real game. With
// --graph it maps every board within the bound instead, for the level tools.
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/LevelLoad.h"
#include "app/SolverGraphJson.h"
#include "board/BoardState.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "platform/content/ContentLocator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kSolveUsage = "usage: kerf solve LEVEL [--max-moves N] [--workers N] [--stats] "
                                    "[--graph [--max-states N]] [--content DIR]\n";
// Bounds only the wait for the level to start; the search has its own limits in Solver::Options.
constexpr int kStartFrames = 36000;

// Stops at the first bad argument, returning false with the reason in error. Options read before
// it keep their new values, so the caller must not go on with them.
bool ReadSolveOptions(const Args& args, std::string& level, Solver::Options& options, bool& stats,
                      std::string& error) {
    ArgReader r(args);
    while (!r.Done()) {
        const std::string a = r.Next();
        long long n = 0;
        if (a == "--max-moves") {
            // The comma operator stores the reader's message first, then yields false as the
            // return value.
            if (!r.IntValue(a, n, 0, 200)) return error = r.Error(), false;
            options.maxMoves = static_cast<int>(n);
        } else if (a == "--workers" || a == "--max-states") {
            // Both options share one range, and its upper end fits an int, so the cast below loses
            // nothing.
            if (!r.IntValue(a, n, 0, 1000000)) return error = r.Error(), false;
            (a == "--workers" ? options.workers : options.maxStates) = static_cast<int>(n);
        } else if (a == "--stats") {
            stats = true;
        } else if (a == "--graph") {
            options.explore = true;
        } else if (a == "--content") {
            std::string folder;
            if (!r.Value(a, folder)) return error = r.Error(), false;
            // Takes effect while arguments are still being read, so it is in place before
            // RunSolveCommand creates the Engine.
            ContentLocator::Use(folder);
        } else if (!a.empty() && a[0] == '-') {
            // Tested before the level name, so a LEVEL that starts with a dash is refused as an
            // unknown argument.
            return error = "unknown argument \"" + a + "\"", false;
        } else if (level.empty()) {
            level = a;
        } else {
            return error = "one LEVEL only; \"" + a + "\" is a second", false;
        }
    }
    if (level.empty()) error = "solve needs a LEVEL (a level file or a scene name)";
    return error.empty();
}

} // namespace

int RunSolveCommand(const Args& args) {
    std::string level, error;
    Solver::Options options;
    bool stats = false;
    if (!ReadSolveOptions(args, level, options, stats, error)) {
        std::fprintf(stderr, "kerf solve: %s\n%s", error.c_str(), kSolveUsage);
        return kExitUsage;
    }
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    Engine engine;
    LevelRunner run(engine);
    // A value here is the exit code to leave with; an empty result means the run can go on.
    if (const auto code = LoadLevelOrReport(run, level, "solve")) return *code;
    nlohmann::ordered_json out;
    // A level that does not start in time is printed as unsolvable with the normal exit code, and
    // gets no stats or graph even when they were asked for.
    if (!run.RunUntilStarted(kStartFrames)) {
        out["solvable"] = false;
    } else {
        // Timed around Solve alone, so loading and start-up stay out of the seconds; a steady
        // clock is not moved by changes to the system time.
        const auto started = std::chrono::steady_clock::now();
        const Solver::Result result = Solver::Solve(run, options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        // A search that broke down is not an answer: it prints no JSON and returns
        // kExitSearchFailed, whereas an unsolvable level prints "solvable" as false and returns
        // kExitOk.
        if (!result.failure.empty()) {
            std::fprintf(stderr, "kerf solve: the search could not go on: %s\n", result.failure.c_str());
            return kExitSearchFailed;
        }
        out["solvable"] = result.solvable;
        if (result.solvable) {
            out["moves"] = result.moves;
            out["swipes"] = result.swipes;
        }
        if (stats) {
            // What the search cost: boards reached, swipes played, wall-clock seconds of the search.
            // Apart from the answer, whose "swipes" is the solution.
            out["stats"] = {{"boards", result.states},
                            {"swipes", result.swipesPlayed},
                            {"seconds", std::round(took.count() * 1000) / 1000},
                            {"workers", result.workers}};
        }
        // Added whether or not a solution was found.
        if (options.explore) out["graph"] = SolverGraphJson(result.graph);
    }
    std::printf("%s\n", out.dump().c_str());
    return kExitOk;
}
