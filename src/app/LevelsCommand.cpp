// `kerf levels [--json] [--no-optimum] [--content DIR] [--scene NAME]`:
// every game mode's levels in catalogue order, as the first scene's
// LevelManager lists them, with each level's goal, turn limit or seconds and
// the fewest swipes the solver finds for it.
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "board/LevelRunner.h"
#include "board/LevelSceneBuilder.h"
#include "board/Solver.h"
#include "levels/LevelManager.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

namespace {

using GameMode = LevelManager::GameMode;
using ordered_json = nlohmann::ordered_json;

struct Level {
    std::string scene;
    std::optional<int> value;   // goal, turn limit or seconds; none where the mode has none
    std::optional<int> optimum; // fewest swipes; none when unsolved or not asked for
};

using Catalogue = std::vector<std::pair<GameMode, std::vector<Level>>>;

std::vector<Level> FromScenes(const std::vector<std::string>& scenes) {
    std::vector<Level> out;
    for (const std::string& s : scenes)
        out.push_back({s, std::nullopt, std::nullopt});
    return out;
}

std::vector<Level> FromSwipes(const std::vector<LevelManager::LevelSwipesInfo>& list) {
    std::vector<Level> out;
    for (const auto& e : list)
        out.push_back({e.level, e.swipes, std::nullopt});
    return out;
}

// TimeLimit and Figures have no level list, and the daily and code levels are made or pasted, so they list
// nothing.
std::vector<Level> LevelsOf(const LevelManager& m, GameMode mode) {
    switch (mode) {
    case GameMode::Classic: {
        std::vector<Level> out = FromScenes(m.classicLevelScenes);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i].value = LevelManager::GetGoalForLevel(m.world(), static_cast<int>(i) + 1);
        return out;
    }
    case GameMode::SwipeLimit:
        return FromSwipes(m.swipesCountPerLevel);
    case GameMode::BonusSwipesLimit:
        return FromSwipes(m.bonusLevels);
    case GameMode::BonusTimeLimit:
        return FromSwipes(m.bonusTimeLimitLevels);
    case GameMode::ButtonsAndBoosters:
        return FromScenes(m.buttonsAndBoostersScenes);
    case GameMode::SpecialLevel:
        return FromScenes(m.specialLevelScenes);
    case GameMode::TimeLimit:
    case GameMode::Figures:
    case GameMode::Daily:
    case GameMode::Code:
        return {};
    }
    return {};
}

Catalogue Read(const LevelManager& m) {
    Catalogue out;
    for (std::size_t i = 0; i < kEnumNames<GameMode>.size(); ++i)
        out.emplace_back(static_cast<GameMode>(i), LevelsOf(m, static_cast<GameMode>(i)));
    return out;
}

// A listed scene that cannot be loaded is a content fault the game only
// skips at run time; here it is reported.
int ReportMissingScenes(const Catalogue& catalogue, World& world) {
    int missing = 0;
    for (const auto& [mode, levels] : catalogue)
        for (const Level& l : levels)
            if (!world.CanLoadScene(l.scene)) {
                std::fprintf(stderr, "kerf: %s level \"%s\" names no scene that can be loaded\n",
                             LevelManager::ModeName(mode), l.scene.c_str());
                ++missing;
            }
    return missing;
}

// The level file of each scene, found once: a level loaded by its scene
// name makes its engine find it among the level files, which reads and
// parses every one of them once per engine.
using LevelFiles = std::map<std::string, std::filesystem::path>;

// Each level scene is played on its own, without the first scene's
// managers, the way the solver plays any level.
std::optional<int> SolveScene(const std::string& scene, const LevelFiles& files, const EngineOptions& options,
                              int workers) {
    Engine engine(options);
    LevelRunner run(engine);
    ContentErrors errors;
    const auto file = files.find(scene);
    if (run.Load(file == files.end() ? scene : file->second.string(), errors) !=
        LevelRunner::LoadResult::Loaded)
        return std::nullopt;
    if (!run.RunUntilStarted(600)) return std::nullopt;
    Solver::Options solve;
    solve.workers = workers;
    const Solver::Result result = Solver::Solve(run, solve);
    if (!result.failure.empty())
        std::fprintf(stderr, "kerf levels: %s: the search could not go on: %s\n", scene.c_str(),
                     result.failure.c_str());
    return result.solvable ? std::optional<int>(result.moves) : std::nullopt;
}

// The scenes to solve, each once: a scene two modes list is solved once.
std::vector<std::string> DistinctScenes(const Catalogue& catalogue) {
    std::vector<std::string> scenes;
    for (const auto& [mode, levels] : catalogue)
        for (const Level& l : levels)
            if (std::find(scenes.begin(), scenes.end(), l.scene) == scenes.end()) scenes.push_back(l.scene);
    return scenes;
}

// Levels are solved side by side, one per usable CPU, each with a single
// search worker: most shipped levels are small, and for them a level's
// search shared between threads spends more on handing boards over than on
// playing swipes.
std::map<std::string, std::optional<int>> SolveSideBySide(const std::vector<std::string>& scenes,
                                                          const LevelFiles& files,
                                                          const EngineOptions& options) {
    std::vector<std::optional<int>> answers(scenes.size());
    std::atomic<std::size_t> next{0};
    auto solveTheRest = [&] {
        for (std::size_t i = next++; i < scenes.size(); i = next++)
            answers[i] = SolveScene(scenes[i], files, options, 1);
    };
    const int threads = std::min<int>(Solver::UsableCpus(), static_cast<int>(scenes.size()));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(solveTheRest);
    solveTheRest();
    for (std::thread& t : pool)
        t.join();
    std::map<std::string, std::optional<int>> solved;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        solved.emplace(scenes[i], answers[i]);
    return solved;
}

void AddOptimums(Catalogue& catalogue, const EngineOptions& options) {
    const std::map<std::string, std::optional<int>> solved = SolveSideBySide(
        DistinctScenes(catalogue), LevelSceneBuilder::LevelFiles(options.contentRoot), options);
    for (auto& [mode, levels] : catalogue)
        for (Level& l : levels)
            l.optimum = solved.at(l.scene);
}

// The number the game calls the level by: challenge modes count from 0.
int FirstNumber(GameMode mode) {
    return LevelManager::FirstLevelNumber(mode);
}

void PrintText(const Catalogue& catalogue, bool withOptimum) {
    for (const auto& [mode, levels] : catalogue) {
        std::printf("%s (%zu)\n", LevelManager::ModeName(mode), levels.size());
        for (std::size_t n = 0; n < levels.size(); ++n) {
            const Level& l = levels[n];
            std::printf("  %3d  %-28s", FirstNumber(mode) + static_cast<int>(n), l.scene.c_str());
            std::printf("  %6s", l.value ? std::to_string(*l.value).c_str() : "-");
            if (withOptimum)
                std::printf("  optimum %s", l.optimum ? std::to_string(*l.optimum).c_str() : "-");
            std::printf("\n");
        }
    }
}

void PrintJson(const Catalogue& catalogue, bool withOptimum) {
    ordered_json out = ordered_json::object();
    for (const auto& [mode, levels] : catalogue) {
        ordered_json list = ordered_json::array();
        for (const Level& l : levels) {
            ordered_json entry = {{"scene", l.scene}};
            entry["value"] = l.value ? ordered_json(*l.value) : ordered_json(nullptr);
            if (withOptimum) entry["optimum"] = l.optimum ? ordered_json(*l.optimum) : ordered_json(nullptr);
            list.push_back(entry);
        }
        out[LevelManager::ModeName(mode)] = list;
    }
    std::printf("%s\n", out.dump(2).c_str());
}

} // namespace

int RunLevelsCommand(const Args& args) {
    ArgReader r(args);
    std::string contentDir, scene = "Main";
    bool json = false, withOptimum = true, ok = true;
    while (ok && !r.Done()) {
        const std::string a = r.Next();
        if (a == "--json")
            json = true;
        else if (a == "--no-optimum")
            withOptimum = false;
        else if (a == "--content")
            ok = r.Value(a, contentDir);
        else if (a == "--scene")
            ok = r.Value(a, scene);
        else
            r.Fail("unknown argument \"" + a + "\""), ok = false;
    }
    if (!ok) {
        std::fprintf(stderr,
                     "kerf: %s\nusage: kerf levels [--json] [--no-optimum] [--content DIR] [--scene NAME]\n",
                     r.Error().c_str());
        return kExitUsage;
    }
    Log::SetQuiet(true);
    RegisterGameBehaviours();
    // The catalogue is read as a fresh install sees it; no save is touched.
    EngineOptions options;
    if (!contentDir.empty()) options.contentRoot = contentDir;
    Catalogue catalogue;
    int missing = 0;
    {
        Engine engine(options);
        LevelSceneBuilder::AddLevelScenes(engine.content());
        const ContentErrors errors = engine.world().LoadSceneNow(scene);
        const LevelManager* m = LevelManager::Instance(engine.world());
        if (!errors.empty() || !m) {
            std::fprintf(
                stderr, "kerf: scene \"%s\" %s\n%s", scene.c_str(),
                errors.empty() ? "holds no LevelManager" : "cannot be loaded:", ToString(errors).c_str());
            return kExitBadContent;
        }
        catalogue = Read(*m);
        missing = ReportMissingScenes(catalogue, engine.world());
    }
    if (withOptimum) AddOptimums(catalogue, options);
    if (json)
        PrintJson(catalogue, withOptimum);
    else
        PrintText(catalogue, withOptimum);
    return missing ? kExitBadContent : kExitOk;
}
