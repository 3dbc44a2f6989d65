// `kerf levels [--json] [--content DIR] [--scene NAME]`: every game mode's
// levels in catalogue order, as the first scene's LevelManager lists them,
// with each level's goal, turn limit or seconds.
#include "app/Commands.h"
#include "app/GameSetup.h"
#include "board/LevelSceneBuilder.h"
#include "levels/LevelManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

namespace {

using GameMode = LevelManager::GameMode;
using ordered_json = nlohmann::ordered_json;

struct Level {
    std::string scene;
    std::optional<int> value; // goal, turn limit or seconds; none where the mode has none
};

std::vector<Level> FromScenes(const std::vector<std::string>& scenes) {
    std::vector<Level> out;
    for (const std::string& s : scenes) out.push_back({s, std::nullopt});
    return out;
}

std::vector<Level> FromSwipes(const std::vector<LevelManager::LevelSwipesInfo>& list) {
    std::vector<Level> out;
    for (const auto& e : list) out.push_back({e.level, e.swipes});
    return out;
}

// TimeLimit and Figures have no level list, so they list nothing.
std::vector<Level> LevelsOf(const LevelManager& m, GameMode mode) {
    switch (mode) {
    case GameMode::Classic: {
        std::vector<Level> out = FromScenes(m.classicLevelScenes);
        for (std::size_t i = 0; i < out.size(); ++i) out[i].value = LevelManager::GetGoalForLevel(static_cast<int>(i) + 1);
        return out;
    }
    case GameMode::SwipeLimit: return FromSwipes(m.swipesCountPerLevel);
    case GameMode::BonusSwipesLimit: return FromSwipes(m.bonusLevels);
    case GameMode::BonusTimeLimit: return FromSwipes(m.bonusTimeLimitLevels);
    case GameMode::ButtonsAndBoosters: return FromScenes(m.buttonsAndBoostersScenes);
    case GameMode::SpecialLevel: return FromScenes(m.specialLevelScenes);
    case GameMode::TimeLimit:
    case GameMode::Figures: return {};
    }
    return {};
}

// The number the game calls the level by: challenge modes count from 0.
int FirstNumber(GameMode mode) {
    return mode == GameMode::BonusSwipesLimit || mode == GameMode::BonusTimeLimit ? 0 : 1;
}

void PrintText(const LevelManager& m) {
    for (std::size_t i = 0; i < LevelManager::kGameModeNames.size(); ++i) {
        const auto mode = static_cast<GameMode>(i);
        const std::vector<Level> levels = LevelsOf(m, mode);
        std::printf("%s (%zu)\n", LevelManager::kGameModeNames[i], levels.size());
        for (std::size_t n = 0; n < levels.size(); ++n) {
            const Level& l = levels[n];
            std::printf("  %3d  %-28s", FirstNumber(mode) + static_cast<int>(n), l.scene.c_str());
            if (l.value) std::printf("  %d", *l.value);
            std::printf("\n");
        }
    }
}

void PrintJson(const LevelManager& m) {
    ordered_json out = ordered_json::object();
    for (std::size_t i = 0; i < LevelManager::kGameModeNames.size(); ++i) {
        ordered_json list = ordered_json::array();
        for (const Level& l : LevelsOf(m, static_cast<GameMode>(i))) {
            ordered_json entry = {{"scene", l.scene}};
            entry["value"] = l.value ? ordered_json(*l.value) : ordered_json(nullptr);
            list.push_back(entry);
        }
        out[LevelManager::kGameModeNames[i]] = list;
    }
    std::printf("%s\n", out.dump(2).c_str());
}

// A listed scene that cannot be loaded is a content fault the game only
// skips at run time; here it is reported.
int ReportMissingScenes(const LevelManager& m, World& world) {
    int missing = 0;
    for (std::size_t i = 0; i < LevelManager::kGameModeNames.size(); ++i)
        for (const Level& l : LevelsOf(m, static_cast<GameMode>(i)))
            if (!world.CanLoadScene(l.scene)) {
                std::fprintf(stderr, "kerf: %s level \"%s\" names no scene that can be loaded\n",
                             LevelManager::kGameModeNames[i], l.scene.c_str());
                ++missing;
            }
    return missing;
}

} // namespace

int RunLevelsCommand(const Args& args) {
    ArgReader r(args);
    std::string contentDir, scene = "Main";
    bool json = false, ok = true;
    while (ok && !r.Done()) {
        const std::string a = r.Next();
        if (a == "--json")
            json = true;
        else if (a == "--content")
            ok = r.Value(a, contentDir);
        else if (a == "--scene")
            ok = r.Value(a, scene);
        else
            r.Fail("unknown argument \"" + a + "\""), ok = false;
    }
    if (!ok) {
        std::fprintf(stderr, "kerf: %s\nusage: kerf levels [--json] [--content DIR] [--scene NAME]\n",
                     r.Error().c_str());
        return kExitUsage;
    }
    if (json) Log::SetQuiet(true);
    RegisterGameBehaviours();
    // The catalogue is read as a fresh install sees it; no save is touched.
    Prefs::OpenInMemory();
    EngineOptions options;
    if (!contentDir.empty()) options.contentRoot = contentDir;
    Engine engine(options);
    LevelSceneBuilder::AddLevelScenes(engine.content());
    const ContentErrors errors = engine.world().LoadSceneNow(scene);
    const LevelManager* m = LevelManager::Instance();
    if (!errors.empty() || !m) {
        std::fprintf(stderr, "kerf: scene \"%s\" %s\n%s", scene.c_str(),
                     errors.empty() ? "holds no LevelManager" : "cannot be loaded:", ToString(errors).c_str());
        Prefs::Close();
        return kExitBadContent;
    }
    if (json)
        PrintJson(*m);
    else
        PrintText(*m);
    const int missing = ReportMissingScenes(*m, engine.world());
    Prefs::Close();
    return missing ? kExitBadContent : kExitOk;
}
