// `kerf sim LEVEL [--swipes SEQ] [--seed N] [--max-frames N]`: plays a level
// headless with the given swipes and prints the board as one JSON object.
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "board/BoardState.h"
#include "board/LevelRunner.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

constexpr const char* kSimUsage = "usage: kerf sim LEVEL [--swipes SEQ] [--seed N] [--max-frames N]\n";
constexpr long long kDefaultMaxFrames = 36000; // ten minutes of play

struct SimOptions {
    std::string level;
    std::vector<Brick::Direction> swipes;
    long long seed = 1;
    long long maxFrames = kDefaultMaxFrames;
};

bool ReadSimOptions(const Args& args, SimOptions& o, std::string& error) {
    ArgReader r(args);
    while (!r.Done()) {
        const std::string a = r.Next();
        std::string text;
        bool ok = true;
        if (a == "--swipes")
            ok = r.Value(a, text) && LevelRunner::ParseSwipes(text, error, o.swipes);
        else if (a == "--seed")
            ok = r.IntValue(a, o.seed);
        else if (a == "--max-frames")
            ok = r.IntValue(a, o.maxFrames);
        else if (!a.empty() && a[0] == '-')
            r.Fail("unknown argument \"" + a + "\""), ok = false;
        else if (o.level.empty())
            o.level = a;
        else
            r.Fail("one LEVEL only; \"" + a + "\" is a second"), ok = false;
        if (!ok) {
            if (error.empty()) error = r.Error();
            return false;
        }
    }
    if (o.level.empty())
        error = "sim needs a LEVEL (a level file or a scene name)";
    else if (o.maxFrames < 1 || o.maxFrames > 100'000'000)
        error = "--max-frames must be from 1 to 100000000";
    return error.empty();
}

int RunSim(const SimOptions& o) {
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    // A simulation never touches the player's saves.
    Prefs::OpenInMemory();
    EngineOptions options;
    options.seed = static_cast<std::uint64_t>(o.seed);
    Engine engine(options);
    LevelRunner run(engine);
    ContentErrors errors;
    const LevelRunner::LoadResult loaded = run.Load(o.level, errors);
    if (loaded != LevelRunner::LoadResult::Loaded) {
        std::fprintf(stderr, "kerf sim: %s", ToString(errors).c_str());
        Prefs::Close();
        return loaded == LevelRunner::LoadResult::NotFound ? kExitUsage : kExitBadContent;
    }
    const int maxFrames = static_cast<int>(o.maxFrames);
    bool timedOut = !run.RunUntilStarted(maxFrames);
    if (!timedOut) {
        for (Brick::Direction d : o.swipes)
            run.Swipe(d);
        timedOut = !run.RunUntilRest(maxFrames);
    }
    nlohmann::ordered_json out;
    out["status"] = LevelRunner::StatusName(run.CurrentStatus(timedOut));
    out["moves"] = Brick::MovesCount();
    BoardState::Read(engine.world()).WriteJson(out);
    out["frames"] = run.Frames();
    std::printf("%s\n", out.dump().c_str());
    Prefs::Close();
    return kExitOk;
}

} // namespace

int RunSimCommand(const Args& args) {
    SimOptions options;
    std::string error;
    if (!ReadSimOptions(args, options, error)) {
        std::fprintf(stderr, "kerf sim: %s\n%s", error.c_str(), kSimUsage);
        return kExitUsage;
    }
    return RunSim(options);
}
