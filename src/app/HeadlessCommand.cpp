/*
 * Loads one scene by name, runs it for a fixed number of frames and quits, keeping its saves in
 * the data folder. Arguments are checked before anything is opened, and the saves are opened
 * before the engine is built, so a refused folder ends the run early.
 */
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "app/Saves.h"
#include "board/LevelSceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"

#include <cstdio>

int RunHeadlessCommand(const Args& args) {
    ArgReader r(args);
    std::string scene, dataDir, contentDir;
    // Without --frames the scene is loaded and no frame is asked for.
    long long frames = 0, seed = 1;
    bool ok = true;
    while (ok && !r.Done()) {
        const std::string a = r.Next();
        if (a == "--headless") continue;
        if (a == "--scene")
            ok = r.Value(a, scene);
        else if (a == "--frames")
            ok = r.IntValue(a, frames, 0, kMaxFrameCount);
        else if (a == "--data-dir")
            ok = r.Value(a, dataDir);
        else if (a == "--seed")
            ok = r.IntValue(a, seed, 0, kMaxSeed);
        else if (a == "--content")
            ok = r.Value(a, contentDir);
        else {
            r.Fail("unknown argument \"" + a + "\"");
            ok = false;
        }
    }
    // Checked only while ok holds, so an earlier argument error is not overwritten.
    if (ok && scene.empty()) r.Fail("--headless needs --scene NAME"), ok = false;
    if (!ok) {
        std::fprintf(stderr,
                     "kerf: %s\nusage: kerf --headless --scene NAME --frames N [--data-dir DIR] [--seed N] "
                     "[--content DIR]\n",
                     r.Error().c_str());
        return kExitUsage;
    }

    RegisterGameBehaviours();
    int code = kExitOk;
    auto saves = Saves::OpenForWriting(dataDir, "kerf", Saves::Kept::Required, code);
    if (!saves) return code;
    EngineOptions options;
    options.seed = static_cast<std::uint64_t>(seed);
    if (!contentDir.empty()) options.contentRoot = contentDir;
    // Declared after saves and so destroyed before it: the store outlives the world that is given
    // it below.
    Engine engine(options);
    // The store is handed over before the scene loads, so the scene's start-up already runs
    // against it.
    saves->HandTo(engine.world(), Saves::Files::StoreOnly);
    LevelSceneBuilder::AddLevelScenes(engine.content());
    const ContentErrors errors = engine.world().LoadSceneNow(scene);
    if (!errors.empty()) {
        std::fprintf(stderr, "kerf: scene \"%s\" cannot be loaded:\n%s", scene.c_str(),
                     ToString(errors).c_str());
        return kExitBadContent;
    }
    engine.RunFrames(static_cast<int>(frames));
    engine.Quit();
    // Finish comes after Quit, and its result is the exit code, so a run whose frames all went
    // well can still fail here.
    code = saves->Finish(engine.world());
    return code;
}
