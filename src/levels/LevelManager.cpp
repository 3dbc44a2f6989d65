#include "levels/LevelManager.h"

#include "board/Board.h"
#include "board/BrickCutGame.h"
#include "board/FinishHole.h"
#include "board/LevelRunner.h"
#include "board/UndoHistory.h"
#include "levels/BestMoves.h"
#include "levels/MoneyManager.h"
#include "levels/OneOffLevel.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/storage/Prefs.h"
#include "presentation/PaletteManager.h"
#include "presentation/SurroundObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using GameMode = LevelManager::GameMode;
using LevelSwipesInfo = LevelManager::LevelSwipesInfo;

// C#-style % would give a negative position for index 0 of a 1-based mode;
// a true modulo keeps every position inside the list.
int Wrap(int value, int count) {
    // count must not be 0, so both loaders return on an empty list before they call this. For
    // Wrap(-1, 5) the remainder is -1 and the result 4; Wrap(7, 5) gives 2.
    const int r = value % count;
    return r < 0 ? r + count : r;
}

int Count(const auto& list) {
    return static_cast<int>(list.size());
}

std::string ModeKey(const char* prefix, GameMode mode) {
    return prefix + std::string(LevelManager::ModeName(mode));
}

// The stored value of a per-mode key; Classic saves made before the keys
// carried the mode name are read from the plain key.
// As far as a level can be asked for on the command line; a stored number beyond it (or below the
// first level) came from a damaged or edited store, and counting on from it would run out of int.
constexpr int kMaxStoredLevel = 100'000;

int ReadModeProgress(Prefs& prefs, const char* prefix, GameMode mode) {
    const std::string key = ModeKey(prefix, mode);
    int stored = 0;
    if (prefs.HasKey(key))
        stored = prefs.GetInt(key, 0);
    else if (mode == GameMode::Classic && prefs.HasKey(prefix))
        stored = prefs.GetInt(prefix, 0);
    return std::clamp(stored, 0, kMaxStoredLevel);
}

// A stored rating as the game knows ratings: -1 locked, 0 open, 1 to 3 stars.
int StoredStars(const nlohmann::json& e) {
    if (e.is_number_unsigned()) return e.get<unsigned long long>() > 3 ? 3 : e.get<int>();
    return static_cast<int>(std::clamp<long long>(e.get<long long>(), -1, 3));
}

const LevelSwipesInfo* EntryAt(const std::vector<LevelSwipesInfo>& list, int position) {
    // Takes a 0-based position, so callers for 1-based modes subtract 1 first. The returned
    // pointer leads into the list itself and holds only until that list grows.
    if (position < 0 || position >= Count(list)) return nullptr;
    return &list[static_cast<std::size_t>(position)];
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}

// The clock reads the same way wherever it shows: tenths and "s" (20.9s, 0.0s).
std::string Seconds(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(std::max(t, 0.0f)));
    return text;
}

// These modes hold bare scene names, while those in SwipesList pair each scene with a limit. A
// mode found in neither must not reach LoadListLevel, which dereferences one of the two lists.
std::vector<std::string>* SceneList(LevelManager& m, GameMode mode) {
    switch (mode) {
    case GameMode::Classic:
        return &m.classicLevelScenes;
    case GameMode::ButtonsAndBoosters:
        return &m.buttonsAndBoostersScenes;
    case GameMode::SpecialLevel:
        return &m.specialLevelScenes;
    default:
        return nullptr;
    }
}

std::vector<LevelSwipesInfo>* SwipesList(LevelManager& m, GameMode mode) {
    switch (mode) {
    case GameMode::SwipeLimit:
        return &m.swipesCountPerLevel;
    case GameMode::BonusSwipesLimit:
        return &m.bonusLevels;
    case GameMode::BonusTimeLimit:
        return &m.bonusTimeLimitLevels;
    default:
        return nullptr;
    }
}

} // namespace

// ---- Content and creation ---------------------------------------------------

void LevelManager::LevelSwipesInfo::Fields(FieldVisitor& v) {
    v.Field("level", level);
    // The unit depends on the list: turns in swipesCountPerLevel and bonusLevels, seconds in
    // bonusTimeLimitLevels, and the move goal in classicLevelsGoals.
    v.Field("swipes", swipes);
}

void LevelManager::Fields(FieldVisitor& v) {
    v.Field("lastLevelIndex", lastLevelIndex);
    v.Field("sceneNamePrefix", sceneNamePrefix);
    v.Field("outOfBoundsAction", outOfBoundsAction);
    v.Field("classicLevelScenes", classicLevelScenes);
    v.Field("figureLevelScenes", figureLevelScenes);
    v.Field("buttonsAndBoostersScenes", buttonsAndBoostersScenes);
    v.Field("specialLevelScenes", specialLevelScenes);
    v.Field("swipesCountPerLevel", swipesCountPerLevel);
    v.Field("bonusLevels", bonusLevels);
    v.Field("bonusTimeLimitLevels", bonusTimeLimitLevels);
    v.Field("classicLevelsGoals", classicLevelsGoals);
    v.Field("swipesLimitDebugMode", swipesLimitDebugMode);
    v.Field("swipesCountText", swipesCountText);
    v.Field("timeLeftText", timeLeftText);
    v.Field("classicGoalText", classicGoalText);
    v.Field("nextBonusMode", nextBonusMode);
    v.Field("ingameStarsIndicatorAnimator", ingameStarsIndicatorAnimator);
}

void LevelManager::OnCreate() {
    State& s = Of(world());
    if (s.instance && s.instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    world().time().targetFrameRate = 60;
    s.instance = Ref<LevelManager>(this);
    world().KeepAcrossLoads(gameObject());
    s.sNamePrefix = sceneNamePrefix;
    PadGoalsToClassicLevels();
    LoadProgress();
    Board& board = world().System<Board>();
    board.onNewTurn.AddListener([this] { OnNewMove(); }, this);
    board.onFirstMove.AddListener([this] { OnFirstMove(); }, this);
    board.onLevelFinished.AddListener([this] { FinishCurrent(world()); }, this);
    board.outcomePending = [this] { return FailCheckPending(world()) || CountdownRunning(world()); };
    board.levelNumber = [this] { return CurrentLevel(world()); };
    UndoHistory& undo = UndoHistory::Of(world());
    // A watched solution is no play of the player's to take back.
    undo.offered = [this] {
        return OffersUndo(Of(world()).currentGameMode) && !world().System<Board>().watching;
    };
    undo.onUndone.AddListener([this] { OnNewMove(); }, this);
    s.onManagerCreated.Raise();
    GenerateNextBonusLevel(world());
}

void LevelManager::OnDestroy() {
    State& s = Of(world());
    Board& board = world().System<Board>();
    board.onNewTurn.RemoveListenersOf(this);
    board.onFirstMove.RemoveListenersOf(this);
    board.onLevelFinished.RemoveListenersOf(this);
    UndoHistory::Of(world()).onUndone.RemoveListenersOf(this);
    if (s.instance.get() != this) return;
    UndoHistory::Of(world()).offered = nullptr;
    board.outcomePending = nullptr;
    board.levelNumber = nullptr;
    s.instance = nullptr;
}

// Every Classic level needs a goal, and the star list follows the goal list;
// a short goal list would leave the last levels without either. The missing
// goals start at 0, which the first completion replaces by its move count.
void LevelManager::PadGoalsToClassicLevels() {
    if (classicLevelsGoals.size() >= classicLevelScenes.size()) return;
    Log::Warning("LevelManager: " + std::to_string(classicLevelScenes.size()) + " Classic levels but only " +
                 std::to_string(classicLevelsGoals.size()) + " goals; the rest get goal 0");
    classicLevelsGoals.resize(classicLevelScenes.size());
}

LevelManager::State& LevelManager::Of(World& world) {
    return world.System<State>();
}

LevelManager* LevelManager::Instance(World& world) {
    return Of(world).instance.get();
}

// ---- Mode and progress --------------------------------------------------------

const char* LevelManager::ModeName(GameMode mode) {
    return EnumName(mode, "Classic");
}

bool LevelManager::ParseGameMode(const std::string& name, GameMode& mode) {
    const std::optional<GameMode> named = EnumFromName<GameMode>(name);
    if (named) mode = *named;
    return named.has_value();
}

bool LevelManager::IsChallengeMode(GameMode mode) {
    return mode == GameMode::BonusSwipesLimit || mode == GameMode::BonusTimeLimit;
}

// Challenges are numbered from 0 and match list positions directly; the other modes count from 1,
// so the list position is the level minus this value.
int LevelManager::FirstLevelNumber(GameMode mode) {
    return IsChallengeMode(mode) ? 0 : 1;
}

bool LevelManager::IsTimedMode(GameMode mode) {
    return mode == GameMode::TimeLimit || mode == GameMode::BonusTimeLimit;
}

// Undo would take back what a turn or time limit counts, a challenge is
// played for a wager, and the daily's and a code level's shared result
// lists every swipe made.
bool LevelManager::OffersUndo(GameMode mode) {
    return mode == GameMode::Classic || mode == GameMode::Figures || mode == GameMode::ButtonsAndBoosters;
}

bool LevelManager::IsOneOffMode(GameMode mode) {
    return mode == GameMode::Daily || mode == GameMode::Code;
}

bool LevelManager::IsBonusMode(GameMode mode) {
    return mode == GameMode::BonusSwipesLimit || mode == GameMode::BonusTimeLimit ||
           mode == GameMode::SpecialLevel;
}

std::string LevelManager::LevelText(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", index);
    return text;
}

LevelManager::GameMode LevelManager::CurrentGameMode(World& world) {
    return Of(world).currentGameMode;
}
LevelManager::GameMode LevelManager::LastGameMode(World& world) {
    return Of(world).lastGameMode;
}

void LevelManager::SetCurrentGameMode(World& world, GameMode mode) {
    State& s = Of(world);
    if (mode != s.lastGameMode && !IsBonusMode(s.currentGameMode) && !IsOneOffMode(s.currentGameMode))
        s.lastGameMode = s.currentGameMode;
    s.currentGameMode = mode;
    s.currentLevel = ReadModeProgress(Prefs::Of(world), "currentLevel", mode);
    s.lastFinished = ReadModeProgress(Prefs::Of(world), "lastFinishedLevel", mode);
    LevelManager* m = s.instance.get();
    if (m && mode == GameMode::SwipeLimit && m->swipesCountPerLevel.empty()) m->GenerateSwipeLimitLevels();
    s.onGameModeChanged.Raise();
}

// Lets an author measure the turn limits of levels that have none yet.
void LevelManager::GenerateSwipeLimitLevels() {
    State& s = Of(world());
    for (int i = 1; i <= lastLevelIndex; ++i)
        swipesCountPerLevel.push_back({s.sNamePrefix + std::to_string(i), 0});
}

int LevelManager::CurrentLevel(World& world) {
    return Of(world).currentLevel;
}

void LevelManager::SetCurrentLevel(World& world, int level) {
    State& s = Of(world);
    s.currentLevel = level;
    Prefs::Of(world).SetInt(ModeKey("currentLevel", s.currentGameMode), level);
}

int LevelManager::LastFinished(World& world) {
    return Of(world).lastFinished;
}

void LevelManager::SetLastFinished(World& world, int level) {
    State& s = Of(world);
    s.lastFinished = std::max(s.lastFinished, level);
    Prefs::Of(world).SetInt(ModeKey("lastFinishedLevel", s.currentGameMode), s.lastFinished);
}

int LevelManager::ClassicLevelsCount(World& world) {
    State& s = Of(world);
    return s.instance ? Count(s.instance->classicLevelScenes) : 0;
}
int LevelManager::SwipeLimitLevelsCount(World& world) {
    State& s = Of(world);
    return s.instance ? Count(s.instance->swipesCountPerLevel) : 0;
}
int LevelManager::ButtonsAndBoostersLevelsCount(World& world) {
    State& s = Of(world);
    return s.instance ? Count(s.instance->buttonsAndBoostersScenes) : 0;
}

void LevelManager::SetGameMode(World& world, GameMode mode, bool loadNext) {
    SetCurrentGameMode(world, mode);
    if (loadNext) NextNotFinished(world, false);
}

int LevelManager::GetLastFinishedForGameMode(World& world, GameMode mode) {
    return std::clamp(Prefs::Of(world).GetInt(ModeKey("lastFinishedLevel", mode), 0), 0, kMaxStoredLevel);
}

// Outside the list a level reads as locked.
int LevelManager::GetLevelProgressionState(World& world, int index) {
    State& s = Of(world);
    if (!s.instance) return -1;
    const auto& stars = s.instance->levelStars.list;
    return index >= 1 && index <= Count(stars) ? stars[static_cast<std::size_t>(index - 1)] : -1;
}

int LevelManager::GetGoalForLevel(World& world, int index) {
    State& s = Of(world);
    if (!s.instance) return 0;
    const LevelSwipesInfo* goal = EntryAt(s.instance->classicLevelsGoals, index - 1);
    return goal ? goal->swipes : 0;
}

void LevelManager::LoadProgress() {
    SetGameMode(world(), GameMode::Classic, false);
    ReadStoredStars();
    while (levelStars.list.size() < classicLevelsGoals.size())
        levelStars.list.push_back(-1);
    OpenFinishedLevels();
}

// A value that is not {"list": [integers]} cannot be trusted in any part;
// it is kept aside under another key, and the stored Classic progress opens
// the levels again.
void LevelManager::ReadStoredStars() {
    if (!Prefs::Of(world()).HasKey("levelprogress")) return;
    const std::string text = Prefs::Of(world()).GetString("levelprogress");
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    std::vector<int> parsed;
    bool ok = j.is_object() && j.contains("list") && j["list"].is_array();
    if (ok)
        for (const auto& e : j["list"]) {
            if (!e.is_number_integer()) {
                ok = false;
                break;
            }
            parsed.push_back(StoredStars(e));
        }
    if (!ok) {
        // Kept aside for whoever wants to look into it; the levels open again from the stored progress.
        Prefs::Of(world()).ReplaceDamagedValue("levelprogress", "star list",
                                               nlohmann::json({{"list", levelStars.list}}).dump());
        return;
    }
    levelStars.list = std::move(parsed);
}

void LevelManager::OpenFinishedLevels() {
    State& s = Of(world());
    auto& stars = levelStars.list;
    for (int p = 0; p < s.lastFinished && p < Count(stars); ++p)
        if (stars[static_cast<std::size_t>(p)] < 0) stars[static_cast<std::size_t>(p)] = 0;
    if (s.lastFinished >= 0 && s.lastFinished < Count(stars) &&
        stars[static_cast<std::size_t>(s.lastFinished)] < 0)
        stars[static_cast<std::size_t>(s.lastFinished)] = 0;
}

// The list is read, merged and written in one transaction: what anyone else stored since this game read
// the list (a rating, an opened level) stays, and the level just finished takes this game's rating.
void LevelManager::SaveProgress(World& world) {
    State& s = Of(world);
    if (!s.instance) return;
    auto& held = s.instance->levelStars.list;
    const std::string text =
        Prefs::Of(world).UpdateString("levelprogress", "", [&](const std::string& stored) {
            std::vector<int> merged = held;
            const nlohmann::json j = nlohmann::json::parse(stored, nullptr, false);
            if (j.is_object() && j.contains("list") && j["list"].is_array())
                for (std::size_t p = 0; p < j["list"].size() && p < merged.size(); ++p) {
                    const nlohmann::json& e = j["list"][p];
                    // The level just finished keeps this game's rating, even a lower one.
                    if (!e.is_number_integer() || static_cast<int>(p) == s.currentLevel - 1) continue;
                    const long long other = e.get<long long>();
                    if (other > merged[p] && other <= 3) merged[p] = static_cast<int>(other);
                }
            return nlohmann::json({{"list", merged}}).dump();
        });
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("list")) held = j["list"].get<std::vector<int>>();
}

// ---- Loading --------------------------------------------------------------------

void LevelManager::SelectLevel(World& world, int index) {
    State& s = Of(world);
    if (s.currentGameMode != GameMode::Classic) SetCurrentGameMode(world, GameMode::Classic);
    LoadLevel(world, index);
}

void LevelManager::LoadLevel(World& world, int index) {
    State& s = Of(world);
    LevelManager* m = s.instance.get();
    if (!m) return;
    // A clock or failure check still running belongs to the board being
    // replaced; left alone it would fail the new level.
    StopFailCoroutine(world);
    s.canIncreaseReward = true;
    switch (s.currentGameMode) {
    case GameMode::Classic:
        LoadClassicLevel(world, index);
        break;
    case GameMode::TimeLimit:
    case GameMode::Figures:
        break;
    case GameMode::Daily:
    case GameMode::Code:
        LoadOneOffLevel(world);
        break;
    default:
        LoadListLevel(world, index);
        break;
    }
    PaletteManager::SetPalette(world, Wrap(s.currentLevel, 5));
}

void LevelManager::RequestLevelScene(const std::string& name) {
    world().RequestSceneLoad(name);
}

std::string LevelManager::ClassicSceneName(World& world, int level) {
    const LevelManager* m = Of(world).instance.get();
    const int count = m ? Count(m->classicLevelScenes) : 0;
    if (count == 0 || level < 1) return {};
    const std::string& scene = m->classicLevelScenes[static_cast<std::size_t>(Wrap(level - 1, count))];
    return world.CanLoadScene(scene) ? scene : std::string();
}

void LevelManager::LoadClassicLevel(World& world, int index) {
    State& s = Of(world);
    LevelManager& m = *s.instance;
    const int count = Count(m.classicLevelScenes);
    if (count < index) {
        if (m.outOfBoundsAction == LevelOutOfBoundsAction::Loop) {
            index = 1;
            SetCurrentLevel(world, 1);
        } else {
            s.onListEnded.Raise();
        }
    } else {
        SetCurrentLevel(world, index);
    }
    s.onLevelLoading.Raise(index);
    if (count == 0) {
        Log::Error("LevelManager: the Classic level list is empty; no level is loaded");
        return;
    }
    const std::string& scene = m.classicLevelScenes[static_cast<std::size_t>(Wrap(index - 1, count))];
    if (!m.world().CanLoadScene(scene)) {
        if (s.classicSkips >= count) {
            Log::Error("LevelManager: no scene of the Classic level list can be loaded; no level is loaded");
            return;
        }
        Log::Warning("LevelManager: Classic level scene \"" + scene + "\" cannot be loaded; skipping it");
        ++s.classicSkips;
        LoadLevel(world, s.currentLevel + 1);
        --s.classicSkips;
        return;
    }
    m.RequestLevelScene(scene);
    const int stars = GetLevelProgressionState(world, s.currentLevel);
    s.levelReward = stars == -1 ? 0 : 80 / (stars + 1);
}

// Every mode with a list but Classic: past the end goes back to the first
// level, and a scene that cannot be loaded falls back to the first entry.
void LevelManager::LoadListLevel(World& world, int index) {
    State& s = Of(world);
    LevelManager& m = *s.instance;
    const GameMode mode = s.currentGameMode;
    std::vector<std::string>* scenes = SceneList(m, mode);
    std::vector<LevelSwipesInfo>* swipes = SwipesList(m, mode);
    const int count = scenes ? Count(*scenes) : Count(*swipes);
    const int first = FirstLevelNumber(mode);

    if (mode == GameMode::BonusTimeLimit && index < 0) index = -index - 1;
    const bool tooLarge = IsChallengeMode(mode) ? count <= index : count < index;
    if (tooLarge) index = first;
    SetCurrentLevel(world, index);

    s.onLevelLoading.Raise(index);
    if (count == 0) {
        Log::Error(std::string("LevelManager: the ") + ModeName(mode) +
                   " level list is empty; no level is loaded");
        return;
    }
    const auto sceneAt = [&](int position) -> const std::string& {
        return scenes ? (*scenes)[static_cast<std::size_t>(position)]
                      : (*swipes)[static_cast<std::size_t>(position)].level;
    };
    const std::string* scene = &sceneAt(Wrap(index - first, count));
    if (!m.world().CanLoadScene(*scene)) {
        Log::Warning(std::string("LevelManager: ") + ModeName(mode) + " level scene \"" + *scene +
                     "\" cannot be loaded; loading the first one");
        SetCurrentLevel(world, first);
        scene = &sceneAt(0);
    }
    if (m.world().CanLoadScene(*scene))
        m.RequestLevelScene(*scene);
    else
        Log::Error(std::string("LevelManager: the first ") + ModeName(mode) + " level scene \"" + *scene +
                   "\" cannot be loaded either; no level is loaded");
    if (swipes) {
        const LevelSwipesInfo* entry = EntryAt(*swipes, s.currentLevel - first);
        s.movesOrTimeLimit = entry ? entry->swipes : swipes->front().swipes;
    }
}

// The one-off level's scene was added to the content when it was chosen; it has no list, limit or reward of
// its own (the daily pays as it records its finish).
void LevelManager::LoadOneOffLevel(World& world) {
    State& s = Of(world);
    OneOffLevel::State& level = OneOffLevel::Of(world);
    SetCurrentLevel(world, 1);
    s.onLevelLoading.Raise(1);
    s.movesOrTimeLimit = 0;
    s.levelReward = 0;
    // What a one-off level pays is its own, and no advert multiplies it.
    s.canIncreaseReward = false;
    level.swipes.clear();
    if (!s.instance->world().CanLoadScene(level.scene)) {
        Log::Error("LevelManager: the one-off level scene \"" + level.scene + "\" cannot be loaded");
        return;
    }
    s.instance->RequestLevelScene(level.scene);
}

void LevelManager::NextNotFinished(World& world, bool next) {
    State& s = Of(world);
    LevelManager* m = s.instance.get();
    if (!m) return;
    const int n = s.lastFinished;
    switch (s.currentGameMode) {
    case GameMode::Classic:
        if (n < Count(m->classicLevelScenes))
            LoadLevel(world, n + 1);
        else
            LoadLevel(world, s.currentLevel + (next ? 1 : 0));
        break;
    case GameMode::SwipeLimit:
    case GameMode::ButtonsAndBoosters: {
        const int count = s.currentGameMode == GameMode::SwipeLimit ? Count(m->swipesCountPerLevel)
                                                                    : Count(m->buttonsAndBoostersScenes);
        if (n < count) {
            SetCurrentLevel(world, n + 1);
            LoadLevel(world, n + 1);
        } else {
            LoadLevel(world, s.currentLevel + (next ? 1 : 0));
        }
        break;
    }
    case GameMode::BonusSwipesLimit:
    case GameMode::BonusTimeLimit:
        NextLevel(world);
        break;
    case GameMode::SpecialLevel:
        LoadLevel(world, s.nextBonusLevelNumber);
        break;
    case GameMode::TimeLimit:
    case GameMode::Figures:
        break;
    case GameMode::Daily:
    case GameMode::Code:
        LoadLevel(world, 1);
        break;
    }
}

void LevelManager::NextLevel(World& world) {
    State& s = Of(world);
    if (IsBonusMode(s.currentGameMode))
        LoadLevel(world, s.nextBonusLevelNumber);
    else if (s.lastFinished < s.currentLevel)
        LoadLevel(world, s.currentLevel);
    else
        LoadLevel(world, s.currentLevel + 1);
}

void LevelManager::RestartLevel(World& world) {
    State& s = Of(world);
    UndoHistory::Of(world).KeepBeforeRestart();
    LoadLevel(world, s.currentLevel);
}

// ---- Completion ---------------------------------------------------------------------

void LevelManager::FinishCurrent(World& world) {
    State& s = Of(world);
    LevelManager* m = s.instance.get();
    // A watched solution finishes no level: it is only shown winning.
    const bool watched = world.System<Board>().watching;
    if (!watched) ++s.finishedCount;
    if (!m || watched) {
        FinishHole::EmitHoleParticles(world);
        SurroundObject::PushObjects(world);
        return;
    }
    CreditLevelReward(world);
    SetLastFinished(world, s.currentLevel);
    if (m->swipesLimitDebugMode) m->RecordLimitFromResult();
    if (s.currentGameMode == GameMode::Classic) {
        m->StoreStarRating(world.System<Board>().MovesCount());
        SaveProgress(world);
        RecordBestMoves(world);
    }
    if (IsOneOffMode(s.currentGameMode) && !world.System<Board>().wasSkipped)
        s.levelReward = OneOffLevel::RecordFinish(world, world.System<Board>().MovesCount());
    s.onLevelCompleted.Raise();
    FinishHole::EmitHoleParticles(world);
    SurroundObject::PushObjects(world);
    StopFailCoroutine(world);
    s.onFinishScreensDue.Raise();
    EndChallengeOrCountProgress(world);
}

void LevelManager::CreditLevelReward(World& world) {
    State& s = Of(world);
    if (s.currentGameMode == GameMode::Classic) {
        const int goal = GetGoalForLevel(world, s.currentLevel);
        const int moves = world.System<Board>().MovesCount();
        if (moves > goal) s.levelReward /= 2;
        if (moves > 2 * goal) s.levelReward /= 2;
    }
    if (!IsBonusMode(s.currentGameMode)) MoneyManager::AddCrystals(world, s.levelReward);
}

void LevelManager::RecordLimitFromResult() {
    State& s = Of(world());
    if (s.currentGameMode == GameMode::SwipeLimit) {
        const int position = s.currentLevel - 1;
        if (position < 0 || position >= Count(swipesCountPerLevel)) return;
        LevelSwipesInfo& e = swipesCountPerLevel[static_cast<std::size_t>(position)];
        const int moves = world().System<Board>().MovesCount();
        if (e.swipes == 0 || e.swipes > moves) e.swipes = moves;
    } else if (s.currentGameMode == GameMode::BonusTimeLimit) {
        if (s.currentLevel < 0 || s.currentLevel >= Count(bonusTimeLimitLevels)) return;
        LevelSwipesInfo& e = bonusTimeLimitLevels[static_cast<std::size_t>(s.currentLevel)];
        const float time = world().System<Board>().TimeSinceFirstMove();
        if (e.swipes == 0 || static_cast<float>(e.swipes) > time)
            e.swipes = static_cast<int>(std::ceil(time));
    }
}

// The latest completion always replaces the rating, even with fewer stars.
void LevelManager::StoreStarRating(int moves) {
    State& s = Of(world());
    const int position = s.currentLevel - 1;
    if (position < 0 || position >= Count(classicLevelsGoals)) return;
    LevelSwipesInfo& goal = classicLevelsGoals[static_cast<std::size_t>(position)];
    if (goal.swipes == 0) goal.swipes = moves;
    const int quotient = moves == 0 ? 0 : 2 * goal.swipes / moves;
    auto& stars = levelStars.list;
    if (position < Count(stars)) stars[static_cast<std::size_t>(position)] = std::clamp(quotient, 0, 2) + 1;
    if (s.currentLevel < Count(stars) && stars[static_cast<std::size_t>(s.currentLevel)] < 0)
        stars[static_cast<std::size_t>(s.currentLevel)] = 0;
}

// A skipped level was finished by the board, not solved: it keeps no moves.
void LevelManager::RecordBestMoves(World& world) {
    const Board& board = world.System<Board>();
    if (board.wasSkipped) return;
    const BrickCutGame* game = BrickCutGame::Instance(world);
    BestMoves::Record(Prefs::Of(world), Of(world).currentLevel, board.MovesCount(), game ? game->optimum : -1,
                      game ? game->playedSwipes : std::string());
}

// The finish screens have already been shown in the challenge's mode; only
// then does the game go back to the mode played before it.
void LevelManager::EndChallengeOrCountProgress(World& world) {
    State& s = Of(world);
    if (IsBonusMode(s.currentGameMode)) {
        MoneyManager::AddCrystals(world, s.bonusReward);
        SetCurrentGameMode(world, s.lastGameMode);
        SetBonusProgress(world, 0);
        GenerateNextBonusLevel(world);
    } else if (IsOneOffMode(s.currentGameMode)) {
        // Played aside from the modes: the finish screens are shown in its mode, then the game goes back.
        SetCurrentGameMode(world, s.lastGameMode);
    } else {
        SetBonusProgress(world, kmath::AddSaturated(BonusProgress(world), 1));
    }
}

// ---- Limits and failure ----------------------------------------------------------------

int LevelManager::MovesOrTimeLimit(World& world) {
    return Of(world).movesOrTimeLimit;
}

int LevelManager::CurrentSwipeLimit(World& world) {
    State& s = Of(world);
    if (!s.instance) return 0;
    const LevelSwipesInfo* e = nullptr;
    if (s.currentGameMode == GameMode::BonusSwipesLimit) e = EntryAt(s.instance->bonusLevels, s.currentLevel);
    if (s.currentGameMode == GameMode::SwipeLimit)
        e = EntryAt(s.instance->swipesCountPerLevel, s.currentLevel - 1);
    return e ? e->swipes : 0;
}

// The clock starts with the first swipe, not when the level is shown.
void LevelManager::OnFirstMove() {
    State& s = Of(world());
    if (world().System<Board>().watching) return;
    if (IsTimedMode(s.currentGameMode)) StartLevelTimer(world(), static_cast<float>(s.movesOrTimeLimit));
}

void LevelManager::OnNewMove() {
    State& s = Of(world());
    const Board& board = world().System<Board>();
    if (board.watching) return;
    const int moves = board.MovesCount();
    if (IsOneOffMode(s.currentGameMode))
        OneOffLevel::Of(world()).swipes += LevelRunner::SwipeLetter(board.moveDirection);
    switch (s.currentGameMode) {
    case GameMode::Classic:
        ShowClassicGoal(world(), moves);
        break;
    case GameMode::SwipeLimit:
    case GameMode::BonusSwipesLimit:
        ShowRemainingTurns(world(), moves);
        break;
    default:
        break;
    }
}

// Shows the moves still available while keeping the current rating.
void LevelManager::ShowClassicGoal(World& world, int moves) {
    State& s = Of(world);
    LevelManager& m = *s.instance;
    const int goal = GetGoalForLevel(world, s.currentLevel);
    int stars = 1;
    std::string text;
    if (moves < goal) {
        text = std::to_string(goal - moves);
        stars = 3;
    } else if (moves < 2 * goal) {
        text = std::to_string(2 * goal - moves);
        stars = 2;
    }
    SetText(m.classicGoalText, text);
    if (Animator* a = m.ingameStarsIndicatorAnimator.get()) a->SetInteger("stars", stars);
}

void LevelManager::ShowRemainingTurns(World& world, int moves) {
    State& s = Of(world);
    LevelManager& m = *s.instance;
    const int limit = s.movesOrTimeLimit;
    if (m.swipesLimitDebugMode && limit == 0) {
        SetText(m.swipesCountText, std::to_string(moves));
        return;
    }
    if (limit - moves < 0) {
        // A queued swipe went past the limit: freeze the board where it is.
        Board& board = world.System<Board>();
        board.ResetInitialization();
        board.ForceStop();
        board.onLevelFailed.Raise(Board::FailReason::OutOfTurns);
        return;
    }
    SetText(m.swipesCountText, std::to_string(limit - moves));
    if (limit == moves) StartLevelFailCheck(world);
}

void LevelManager::StartLevelTimer(World& world, float time) {
    State& s = Of(world);
    LevelManager* m = s.instance.get();
    if (!m) return;
    StopFailCoroutine(world);
    m->levelFailCoroutine = m->StartSequence(m->LevelTimer(time));
    m->failCheckRunning_ = false;
}

void LevelManager::StartLevelFailCheck(World& world) {
    State& s = Of(world);
    LevelManager* m = s.instance.get();
    if (!m) return;
    StopFailCoroutine(world);
    m->levelFailCoroutine = m->StartSequence(m->LevelFailCheck());
    m->failCheckRunning_ = true;
}

bool LevelManager::FailCheckPending(World& world) {
    State& s = Of(world);
    const LevelManager* m = s.instance.get();
    return m && m->failCheckRunning_ && m->levelFailCoroutine && m->IsSequenceRunning(m->levelFailCoroutine);
}

bool LevelManager::CountdownRunning(World& world) {
    State& s = Of(world);
    const LevelManager* m = s.instance.get();
    return m && !m->failCheckRunning_ && m->levelFailCoroutine && m->IsSequenceRunning(m->levelFailCoroutine);
}

void LevelManager::StopFailCoroutine(World& world) {
    State& s = Of(world);
    LevelManager* m = s.instance.get();
    if (!m) return;
    if (m->levelFailCoroutine) m->StopSequence(m->levelFailCoroutine);
    m->levelFailCoroutine = 0;
}

Sequence LevelManager::LevelTimer(float time) {
    if (swipesLimitDebugMode) {
        // The author reads the time the level took instead of a countdown.
        for (;;) {
            SetText(timeLeftText, Seconds(world().System<Board>().TimeSinceFirstMove()));
            co_await NextFrame();
        }
    }
    float t = time;
    while (t > 0) {
        SetText(timeLeftText, Seconds(t));
        co_await NextFrame();
        // A full-screen advert (a hint's, a skip's) covers the board and
        // takes no swipes: the clock waits for it rather than run out behind it.
        if (LocalAdNetwork::Of(world()).CurrentlyShowing() == LocalAdNetwork::Showing::None)
            t -= Time::FrameTime();
    }
    SetText(timeLeftText, Seconds(0.0f));
    co_await NextFrame();
    StartLevelFailCheck(world());
}

// Waits until nothing slides or drops, so that a last move that clears the
// board completes the level (which stops this check) instead of failing it.
Sequence LevelManager::LevelFailCheck() {
    State& s = Of(world());
    Log::Info("Fail Checking...");
    for (;;) {
        const int moving = world().System<Board>().MovingBricksCount();
        co_await NextFrame();
        if (moving <= 0) {
            // The clock starts this check in the timed modes, the last turn in the others.
            world().System<Board>().onLevelFailed.Raise(IsTimedMode(s.currentGameMode)
                                                            ? Board::FailReason::OutOfTime
                                                            : Board::FailReason::OutOfTurns);
            co_return;
        }
    }
}

void LevelManager::AddMoreTurns(World& world) {
    State& s = Of(world);
    s.movesOrTimeLimit += 3;
    world.System<Board>().Resume();
    if (LevelManager* m = s.instance.get()) m->OnNewMove();
}

// ---- Rewards and challenges --------------------------------------------------------------

int LevelManager::LevelReward(World& world) {
    return Of(world).levelReward;
}
void LevelManager::SetLevelReward(World& world, int reward) {
    Of(world).levelReward = reward;
}
bool LevelManager::CanIncreaseReward(World& world) {
    return Of(world).canIncreaseReward;
}
int LevelManager::BonusReward(World& world) {
    return Of(world).bonusReward;
}

int LevelManager::BonusProgress(World& world) {
    State& s = Of(world);
    if (s.bonusProgress < -10) s.bonusProgress = Prefs::Of(world).GetInt("bonusprogress", -10);
    return s.bonusProgress;
}

void LevelManager::SetBonusProgress(World& world, int progress) {
    State& s = Of(world);
    s.bonusProgress = progress;
    Prefs::Of(world).SetInt("bonusprogress", progress);
}

bool LevelManager::BonusAvailable(World& world) {
    State& s = Of(world);
    return BonusProgress(world) >= s.levelsForBonus;
}

LevelManager::GameMode LevelManager::NextBonusMode(World& world) {
    State& s = Of(world);
    return s.instance ? s.instance->nextBonusMode : GameMode::SpecialLevel;
}

int LevelManager::NextBonusLevelNumber(World& world) {
    return Of(world).nextBonusLevelNumber;
}

int LevelManager::NextBonusLimit(World& world) {
    State& s = Of(world);
    if (!s.instance) return 0;
    const LevelSwipesInfo* e = nullptr;
    if (s.instance->nextBonusMode == GameMode::BonusSwipesLimit)
        e = EntryAt(s.instance->bonusLevels, s.nextBonusLevelNumber);
    if (s.instance->nextBonusMode == GameMode::BonusTimeLimit)
        e = EntryAt(s.instance->bonusTimeLimitLevels, s.nextBonusLevelNumber);
    return e ? e->swipes : 0;
}

int LevelManager::BonusWager(World& world) {
    State& s = Of(world);
    if (NextBonusMode(world) == GameMode::SpecialLevel) return 0;
    return std::min(MoneyManager::Crystals(world), s.bonusReward / 2);
}

// The single reward was paid at completion; the boost adds the rest.
void LevelManager::TripleReward(World& world) {
    State& s = Of(world);
    if (!s.canIncreaseReward) return;
    s.canIncreaseReward = false;
    MoneyManager::AddCrystals(world, 2 * s.levelReward);
    s.levelReward *= 3;
    s.onRewardChanged.Raise();
}

void LevelManager::Add100ToReward(World& world) {
    State& s = Of(world);
    if (!s.canIncreaseReward) return;
    s.canIncreaseReward = false;
    MoneyManager::AddCrystals(world, 100);
    s.levelReward += 100;
    s.onRewardChanged.Raise();
}

// Special levels are offered in order until all are finished; turn and time
// challenges are drawn at random and may repeat.
void LevelManager::GenerateNextBonusLevel(World& world) {
    State& s = Of(world);
    LevelManager* m = s.instance.get();
    if (!m) return;
    const int k = GetLastFinishedForGameMode(world, GameMode::SpecialLevel);
    if (k < Count(m->specialLevelScenes) && Random::Value() < 0.33f) {
        m->nextBonusMode = GameMode::SpecialLevel;
        s.nextBonusLevelNumber = k + 1;
        return;
    }
    m->nextBonusMode = Random::Value() < 0.5f ? GameMode::BonusSwipesLimit : GameMode::BonusTimeLimit;
    const auto& list =
        m->nextBonusMode == GameMode::BonusSwipesLimit ? m->bonusLevels : m->bonusTimeLimitLevels;
    s.nextBonusLevelNumber = Random::Range(0, Count(list));
}

// The largest reward the player can stake half of, down to 75.
void LevelManager::UpdateNextBonusReward(World& world) {
    State& s = Of(world);
    if (NextBonusMode(world) == GameMode::SpecialLevel) {
        s.bonusReward = 500;
        return;
    }
    s.bonusReward = 2400;
    while (MoneyManager::Crystals(world) < s.bonusReward && s.bonusReward >= 76)
        s.bonusReward /= 2;
}

// Accepting resets the gauge in memory only; the next completed level
// writes it.
void LevelManager::StartBonusLevel(World& world) {
    State& s = Of(world);
    if (BonusProgress(world) < s.levelsForBonus) return;
    s.bonusProgress = 0;
    MoneyManager::SetCrystals(world, MoneyManager::Crystals(world) - BonusWager(world));
    SetGameMode(world, NextBonusMode(world), true);
}

void LevelManager::SkipBonusLevel(World& world) {
    State& s = Of(world);
    if (s.currentGameMode != GameMode::BonusSwipesLimit && s.currentGameMode != GameMode::BonusTimeLimit)
        return;
    GenerateNextBonusLevel(world);
    SetGameMode(world, s.lastGameMode, true);
}

void LevelManager::DismissChallenge(World& world) {
    State& s = Of(world);
    s.bonusProgress = 0;
    GenerateNextBonusLevel(world);
}

// ---- For tools and tests ---------------------------------------------------------------------

int LevelManager::FinishedCount(World& world) {
    return Of(world).finishedCount;
}
