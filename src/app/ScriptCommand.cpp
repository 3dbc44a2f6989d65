// `kerf script FILE [--data-dir DIR] [--seed N]`: plays a script of player
// actions on the first scene, headless, with the fixed 1/60 s frame (FILE
// "-" reads standard input). The end of the script is the app quitting.
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/Saves.h"
#include "app/ScriptRunner.h"
#include "board/LevelSceneBuilder.h"
#include "platform/content/ContentLocator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

constexpr const char* kScriptUsage =
    "usage: kerf script FILE [--data-dir DIR] [--seed N]   (FILE - reads stdin)\n";
constexpr const char* kFirstScene = "Main";

struct ScriptOptions {
    std::string file;
    std::string dataDir;
    long long seed = 1;
};

// Reads arguments until the first failure, whose message goes to `error`. A lone "-" is too short
// to count as an option and so becomes the FILE; given "a.txt b.txt", the second name is refused.
bool ReadScriptOptions(const Args& args, ScriptOptions& o, std::string& error) {
    ArgReader r(args);
    bool ok = true;
    while (ok && !r.Done()) {
        const std::string a = r.Next();
        if (a == "--data-dir")
            ok = r.Value(a, o.dataDir);
        else if (a == "--seed")
            ok = r.IntValue(a, o.seed, 0, kMaxSeed);
        else if (a == "--content") {
            std::string folder;
            ok = r.Value(a, folder);
            ContentLocator::Use(folder);
        } else if (a.size() > 1 && a[0] == '-')
            r.Fail("unknown argument \"" + a + "\""), ok = false;
        else if (o.file.empty())
            o.file = a;
        else
            r.Fail("one FILE only; \"" + a + "\" is a second"), ok = false;
    }
    // Checked only while `ok` holds, so that an earlier message is not replaced by this one.
    if (ok && o.file.empty()) r.Fail("script needs a FILE (or - for standard input)"), ok = false;
    error = r.Error();
    return ok;
}

bool ReadScript(const std::string& file, ScriptRunner& runner, std::string& error) {
    if (file == "-") return runner.Parse(std::cin, error);
    std::error_code ec;
    // Asked before opening, since some platforms open a folder as a stream and fail only on
    // reading. With `ec` the check does not throw, and a missing file falls through to the open
    // below.
    if (std::filesystem::is_directory(file, ec)) {
        error = "a folder, not a script";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    return runner.Parse(in, error);
}

} // namespace

// Checks everything that needs no saves first: options, then the whole script. A bad script
// therefore returns kExitUsage before the data folder is locked or the store opened.
int RunScriptCommand(const Args& args) {
    ScriptOptions o;
    std::string error;
    if (!ReadScriptOptions(args, o, error)) {
        std::fprintf(stderr, "kerf script: %s\n%s", error.c_str(), kScriptUsage);
        return kExitUsage;
    }
    // Subsystems teach the runner their verbs while they register.
    RegisterGameBehaviours();
    // Parse looks up verbs it does not know itself among the registered ones, so registration has
    // to come before it.
    ScriptRunner runner;
    if (!ReadScript(o.file, runner, error)) {
        std::fprintf(stderr, "kerf script: %s: %s\n", o.file == "-" ? "stdin" : o.file.c_str(),
                     error.c_str());
        return kExitUsage;
    }
    Log::SetQuiet(true);
    int code = kExitOk;
    // On failure the reason is already on stderr and `code` is set, so returning it is enough.
    auto saves = Saves::OpenForWriting(o.dataDir, "kerf script", Saves::Kept::Required, code);
    if (!saves) return code;
    {
        // The engine lives in this inner block and is destroyed before `saves`, while the lock is
        // still held.
        EngineOptions options;
        options.seed = static_cast<std::uint64_t>(o.seed);
        Engine engine(options);
        // Handed over before the first scene loads, so that objects starting with the scene find
        // the player's store.
        saves->HandTo(engine.world(), Saves::Files::All);
        LevelSceneBuilder::AddLevelScenes(engine.content());
        const ContentErrors errors = engine.world().LoadSceneNow(kFirstScene);
        if (!errors.empty()) {
            std::fprintf(stderr, "kerf script: the first scene cannot be loaded:\n%s",
                         ToString(errors).c_str());
            code = kExitBadContent;
        } else {
            // A line that cannot be played stops the script but not the command: the app still
            // pauses and quits, and the saves are still checked.
            const bool played = runner.Run(engine, error);
            if (!played) std::fprintf(stderr, "kerf script: %s\n", error.c_str());
            // The end of the script is the player leaving: the app pauses, then quits.
            engine.Pause(true);
            engine.Quit();
            // Asked after the pause and the quit, so that a failed write during either is reported
            // too.
            code = saves->Finish(engine.world());
            // A lost save outranks a failed line: with both, the result stays kExitSaveFailed, and
            // kExitUsage is returned only when the saves were kept.
            if (code == kExitOk && !played) code = kExitUsage;
        }
    }
    return code;
}
