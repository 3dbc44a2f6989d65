// `kerf sim LEVEL [--swipes SEQ] [--seed N] [--max-frames N]`: plays a level
// headless with the given swipes and prints the board as one JSON object.
// With `--mode NAME --level N [--data-dir DIR]` the level is the catalogue's,
// played through the first scene's managers, and what it earns is saved.
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/LevelLoad.h"
#include "app/Saves.h"
#include "board/Board.h"
#include "board/BoardState.h"
#include "board/LevelRunner.h"
#include "levels/CatalogueRun.h"
#include "platform/content/ContentLocator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

constexpr const char* kSimUsage =
    "usage: kerf sim LEVEL [--swipes SEQ] [--seed N] [--max-frames N] [--content DIR]\n"
    "       kerf sim --mode NAME --level N [--data-dir DIR] [--swipes SEQ] ...\n";
constexpr long long kDefaultMaxFrames = 36000; // ten minutes of play

struct SimOptions {
    std::string level;
    std::vector<Brick::Direction> swipes;
    long long seed = 1;
    long long maxFrames = kDefaultMaxFrames;
    // A catalogue level instead of LEVEL.
    std::string mode;
    long long catalogueLevel = -1;
    std::string dataDir;
    bool dataDirGiven = false;
};

// The two challenge modes count their levels from 0, every other mode from 1.
long long FirstLevel(LevelManager::GameMode mode) {
    return LevelManager::FirstLevelNumber(mode);
}

bool ReadSimOptions(const Args& args, SimOptions& o, std::string& error) {
    ArgReader r(args);
    while (!r.Done()) {
        const std::string a = r.Next();
        std::string text;
        bool ok = true;
        if (a == "--swipes")
            ok = r.Value(a, text) && LevelRunner::ParseSwipes(text, error, o.swipes);
        else if (a == "--seed")
            ok = r.IntValue(a, o.seed, 0, kMaxSeed);
        else if (a == "--max-frames")
            ok = r.IntValue(a, o.maxFrames, 1, kMaxFrameCount);
        else if (a == "--mode")
            ok = r.Value(a, o.mode);
        else if (a == "--level")
            ok = r.IntValue(a, o.catalogueLevel, 0, kMaxLevelNumber);
        else if (a == "--data-dir")
            ok = r.Value(a, o.dataDir), o.dataDirGiven = true;
        else if (a == "--content")
            ok = r.Value(a, text), ContentLocator::Use(text);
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
    LevelManager::GameMode mode{};
    if (!o.mode.empty() && !LevelManager::ParseGameMode(o.mode, mode))
        error = "unknown mode \"" + o.mode + "\"";
    else if (o.mode.empty() != (o.catalogueLevel < 0))
        error = "--mode and --level go together";
    else if (!o.mode.empty() && !o.level.empty())
        error = "give either LEVEL or --mode and --level";
    else if (o.dataDirGiven && o.mode.empty())
        error = "--data-dir goes with --mode and --level";
    else if (o.level.empty() && o.mode.empty())
        error = "sim needs a LEVEL (a level file or a scene name)";
    else if (!o.mode.empty() && o.catalogueLevel < FirstLevel(mode))
        error = "--level must be from " + std::to_string(FirstLevel(mode)) + " to " +
                std::to_string(kMaxLevelNumber) + " for " + o.mode + ", not " +
                std::to_string(o.catalogueLevel);
    return error.empty();
}

// A catalogue level is chosen through the first scene as a player would;
// its scene name is then what the runner loads.
bool StartCatalogueLevel(Engine& engine, const SimOptions& o, std::string& scene) {
    LevelManager::GameMode mode{};
    LevelManager::ParseGameMode(o.mode, mode);
    std::string error;
    if (!CatalogueRun::Start(engine, mode, static_cast<int>(o.catalogueLevel), error)) {
        std::fprintf(stderr, "kerf sim: %s\n", error.c_str());
        return false;
    }
    scene = engine.world().SceneName();
    return true;
}

// Without swipes the board must still have had a physics step: keys under a
// starting brick and joints across a saw act in the first one.
void RunFirstPhysicsStep(Engine& engine, LevelRunner& run, int maxFrames) {
    const double started = engine.time().fixedTime;
    while (engine.time().fixedTime == started && run.Frames() < maxFrames)
        run.RunFrame();
}

int RunSim(const SimOptions& o) {
    RegisterGameBehaviours();
    Log::SetQuiet(true);
    // A level file never touches the player's saves; a catalogue level
    // saves into the data folder it is given, and fails when it cannot.
    std::unique_ptr<Saves> saves;
    if (!o.mode.empty()) {
        int code = kExitOk;
        saves = Saves::OpenForWriting(o.dataDir, "kerf sim", Saves::Kept::Required, code);
        if (!saves) return code;
    }
    EngineOptions options;
    options.seed = static_cast<std::uint64_t>(o.seed);
    Engine engine(options);
    if (saves) saves->HandTo(engine.world(), Saves::Files::StoreOnly);
    std::string level = o.level;
    if (!o.mode.empty() && !StartCatalogueLevel(engine, o, level)) {
        return kExitBadContent;
    }
    LevelRunner run(engine);
    if (const auto code = LoadLevelOrReport(run, level, "sim")) return *code;
    const int maxFrames = static_cast<int>(o.maxFrames);
    bool timedOut = !run.RunUntilStarted(maxFrames);
    if (!timedOut) {
        if (o.swipes.empty()) RunFirstPhysicsStep(engine, run, maxFrames);
        for (Brick::Direction d : o.swipes)
            run.Swipe(d);
        // The game's outcome, not the board's: a failure check or a
        // countdown still running would fail the level a moment later.
        timedOut = !run.RunUntilSettled(maxFrames);
    }
    nlohmann::ordered_json out;
    out["status"] = LevelRunner::StatusName(run.CurrentStatus(timedOut));
    out["moves"] = run.board().MovesCount();
    BoardState::Read(engine.world()).WriteJson(out);
    out["frames"] = run.Frames();
    std::printf("%s\n", out.dump().c_str());
    const int kept = saves ? saves->Finish(engine.world()) : kExitOk;
    return kept;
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
