// `kerf solve LEVEL [--max-moves N]`: the fewest counted swipes that complete
// a level, found by playing candidate swipes through the real game.
#include "app/Commands.h"
#include "app/LevelLoad.h"
#include "app/GameSetup.h"
#include "board/LevelRunner.h"
#include "board/Solver.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

constexpr const char* kSolveUsage = "usage: kerf solve LEVEL [--max-moves N]\n";
constexpr int kStartFrames = 36000;

bool ReadSolveOptions(const Args& args, std::string& level, Solver::Options& options, std::string& error) {
    ArgReader r(args);
    while (!r.Done()) {
        const std::string a = r.Next();
        long long n = 0;
        if (a == "--max-moves") {
            if (!r.IntValue(a, n)) return error = r.Error(), false;
            if (n < 0 || n > 200) return error = "--max-moves must be from 0 to 200", false;
            options.maxMoves = static_cast<int>(n);
        } else if (!a.empty() && a[0] == '-') {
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
    if (!ReadSolveOptions(args, level, options, error)) {
        std::fprintf(stderr, "kerf solve: %s\n%s", error.c_str(), kSolveUsage);
        return kExitUsage;
    }
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    Prefs::OpenInMemory();
    Engine engine;
    LevelRunner run(engine);
    if (const auto code = LoadLevelOrReport(run, level, "solve")) return *code;
    nlohmann::ordered_json out;
    if (!run.RunUntilStarted(kStartFrames)) {
        out["solvable"] = false;
    } else {
        const Solver::Result result = Solver::Solve(run, options);
        out["solvable"] = result.solvable;
        if (result.solvable) {
            out["moves"] = result.moves;
            out["swipes"] = result.swipes;
        }
    }
    std::printf("%s\n", out.dump().c_str());
    Prefs::Close();
    return kExitOk;
}
