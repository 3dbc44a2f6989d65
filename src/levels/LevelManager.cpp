#include "levels/LevelManager.h"

#include "board/Board.h"
#include "board/FinishHole.h"
#include "levels/MoneyManager.h"
#include "platform/core/EnumNames.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Prefs.h"
#include "presentation/PaletteManager.h"
#include "presentation/SurroundObject.h"
#include "screens/UICanvas.h"
#include "services/FBEvents.h"
#include "services/ProgressAnalytics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using GameMode = LevelManager::GameMode;
using LevelSwipesInfo = LevelManager::LevelSwipesInfo;

int finishedCount = 0;

// C#-style % would give a negative position for index 0 of a 1-based mode;
// a true modulo keeps every position inside the list.
int Wrap(int value, int count) {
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

int ReadModeProgress(const char* prefix, GameMode mode) {
    const std::string key = ModeKey(prefix, mode);
    int stored = 0;
    if (Prefs::HasKey(key))
        stored = Prefs::GetInt(key, 0);
    else if (mode == GameMode::Classic && Prefs::HasKey(prefix))
        stored = Prefs::GetInt(prefix, 0);
    return std::clamp(stored, 0, kMaxStoredLevel);
}

// A stored rating as the game knows ratings: -1 locked, 0 open, 1 to 3 stars.
int StoredStars(const nlohmann::json& e) {
    if (e.is_number_unsigned()) return e.get<unsigned long long>() > 3 ? 3 : e.get<int>();
    return static_cast<int>(std::clamp<long long>(e.get<long long>(), -1, 3));
}

const LevelSwipesInfo* EntryAt(const std::vector<LevelSwipesInfo>& list, int position) {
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

// Guards the Classic skip over scenes that cannot be loaded: once every
// scene of the list has been tried, there is nothing left to skip to.
int classicSkips = 0;

} // namespace

// ---- Content and creation ---------------------------------------------------

void LevelManager::LevelSwipesInfo::Fields(FieldVisitor& v) {
    v.Field("level", level);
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
    if (instance && instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    ProgressAnalytics::Initialize();
    world().time().targetFrameRate = 60;
    instance = Ref<LevelManager>(this);
    world().KeepAcrossLoads(gameObject());
    sNamePrefix = sceneNamePrefix;
    PadGoalsToClassicLevels();
    LoadProgress();
    Board& board = world().System<Board>();
    board.onNewTurn.AddListener([this] { OnNewMove(); }, this);
    board.onFirstMove.AddListener([this] { OnFirstMove(); }, this);
    board.onLevelFinished.AddListener([] { FinishCurrent(); }, this);
    board.outcomePending = [] { return FailCheckPending() || CountdownRunning(); };
    board.levelNumber = [] { return CurrentLevel(); };
    GenerateNextBonusLevel();
}

void LevelManager::OnDestroy() {
    Board& board = world().System<Board>();
    board.onNewTurn.RemoveListenersOf(this);
    board.onFirstMove.RemoveListenersOf(this);
    board.onLevelFinished.RemoveListenersOf(this);
    if (instance.get() != this) return;
    board.outcomePending = nullptr;
    board.levelNumber = nullptr;
    instance = nullptr;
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

LevelManager* LevelManager::Instance() {
    return instance.get();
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

int LevelManager::FirstLevelNumber(GameMode mode) {
    return IsChallengeMode(mode) ? 0 : 1;
}

bool LevelManager::IsTimedMode(GameMode mode) {
    return mode == GameMode::TimeLimit || mode == GameMode::BonusTimeLimit;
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

LevelManager::GameMode LevelManager::CurrentGameMode() {
    return currentGameMode;
}
LevelManager::GameMode LevelManager::LastGameMode() {
    return lastGameMode;
}

void LevelManager::SetCurrentGameMode(GameMode mode) {
    if (mode != lastGameMode && !IsBonusMode(currentGameMode)) lastGameMode = currentGameMode;
    currentGameMode = mode;
    currentLevel = ReadModeProgress("currentLevel", mode);
    lastFinished = ReadModeProgress("lastFinishedLevel", mode);
    LevelManager* m = instance.get();
    if (m && mode == GameMode::SwipeLimit && m->swipesCountPerLevel.empty()) m->GenerateSwipeLimitLevels();
    UICanvas::UpdateGameModeScreens();
}

// Lets an author measure the turn limits of levels that have none yet.
void LevelManager::GenerateSwipeLimitLevels() {
    for (int i = 1; i <= lastLevelIndex; ++i)
        swipesCountPerLevel.push_back({sNamePrefix + std::to_string(i), 0});
}

int LevelManager::CurrentLevel() {
    return currentLevel;
}

void LevelManager::SetCurrentLevel(int level) {
    currentLevel = level;
    Prefs::SetInt(ModeKey("currentLevel", currentGameMode), level);
}

int LevelManager::LastFinished() {
    return lastFinished;
}

void LevelManager::SetLastFinished(int level) {
    lastFinished = std::max(lastFinished, level);
    Prefs::SetInt(ModeKey("lastFinishedLevel", currentGameMode), lastFinished);
}

int LevelManager::ClassicLevelsCount() {
    return instance ? Count(instance->classicLevelScenes) : 0;
}
int LevelManager::SwipeLimitLevelsCount() {
    return instance ? Count(instance->swipesCountPerLevel) : 0;
}
int LevelManager::ButtonsAndBoostersLevelsCount() {
    return instance ? Count(instance->buttonsAndBoostersScenes) : 0;
}

void LevelManager::SetGameMode(GameMode mode, bool loadNext) {
    SetCurrentGameMode(mode);
    if (loadNext) NextNotFinished(false);
}

int LevelManager::GetLastFinishedForGameMode(GameMode mode) {
    return std::clamp(Prefs::GetInt(ModeKey("lastFinishedLevel", mode), 0), 0, kMaxStoredLevel);
}

// Outside the list a level reads as locked.
int LevelManager::GetLevelProgressionState(int index) {
    if (!instance) return -1;
    const auto& stars = instance->levelStars.list;
    return index >= 1 && index <= Count(stars) ? stars[static_cast<std::size_t>(index - 1)] : -1;
}

int LevelManager::GetGoalForLevel(int index) {
    if (!instance) return 0;
    const LevelSwipesInfo* goal = EntryAt(instance->classicLevelsGoals, index - 1);
    return goal ? goal->swipes : 0;
}

void LevelManager::LoadProgress() {
    SetGameMode(GameMode::Classic, false);
    ReadStoredStars();
    while (levelStars.list.size() < classicLevelsGoals.size())
        levelStars.list.push_back(-1);
    OpenFinishedLevels();
}

// A value that is not {"list": [integers]} cannot be trusted in any part;
// it is kept aside under another key, and the stored Classic progress opens
// the levels again.
void LevelManager::ReadStoredStars() {
    if (!Prefs::HasKey("levelprogress")) return;
    const std::string text = Prefs::GetString("levelprogress");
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
        Prefs::ReplaceDamagedValue("levelprogress", "star list",
                                   nlohmann::json({{"list", levelStars.list}}).dump());
        return;
    }
    levelStars.list = std::move(parsed);
}

void LevelManager::OpenFinishedLevels() {
    auto& stars = levelStars.list;
    for (int p = 0; p < lastFinished && p < Count(stars); ++p)
        if (stars[static_cast<std::size_t>(p)] < 0) stars[static_cast<std::size_t>(p)] = 0;
    if (lastFinished >= 0 && lastFinished < Count(stars) && stars[static_cast<std::size_t>(lastFinished)] < 0)
        stars[static_cast<std::size_t>(lastFinished)] = 0;
}

// The list is read, merged and written in one transaction: what anyone else stored since this game read
// the list (a rating, an opened level) stays, and the level just finished takes this game's rating.
void LevelManager::SaveProgress() {
    if (!instance) return;
    auto& held = instance->levelStars.list;
    const std::string text = Prefs::UpdateString("levelprogress", "", [&](const std::string& stored) {
        std::vector<int> merged = held;
        const nlohmann::json j = nlohmann::json::parse(stored, nullptr, false);
        if (j.is_object() && j.contains("list") && j["list"].is_array())
            for (std::size_t p = 0; p < j["list"].size() && p < merged.size(); ++p) {
                const nlohmann::json& e = j["list"][p];
                // The level just finished keeps this game's rating, even a lower one.
                if (!e.is_number_integer() || static_cast<int>(p) == currentLevel - 1) continue;
                const long long other = e.get<long long>();
                if (other > merged[p] && other <= 3) merged[p] = static_cast<int>(other);
            }
        return nlohmann::json({{"list", merged}}).dump();
    });
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("list")) held = j["list"].get<std::vector<int>>();
}

// ---- Loading --------------------------------------------------------------------

void LevelManager::SelectLevel(int index) {
    if (currentGameMode != GameMode::Classic) SetCurrentGameMode(GameMode::Classic);
    LoadLevel(index);
}

void LevelManager::LoadLevel(int index) {
    LevelManager* m = instance.get();
    if (!m) return;
    // A clock or failure check still running belongs to the board being
    // replaced; left alone it would fail the new level.
    StopFailCoroutine();
    canIncreaseReward = true;
    switch (currentGameMode) {
    case GameMode::Classic:
        LoadClassicLevel(index);
        break;
    case GameMode::TimeLimit:
    case GameMode::Figures:
        break;
    default:
        LoadListLevel(index);
        break;
    }
    PaletteManager::SetPalette(Wrap(currentLevel, 5));
}

void LevelManager::RequestLevelScene(const std::string& name) {
    world().RequestSceneLoad(name);
}

void LevelManager::LoadClassicLevel(int index) {
    LevelManager& m = *instance;
    const int count = Count(m.classicLevelScenes);
    if (count < index) {
        if (m.outOfBoundsAction == LevelOutOfBoundsAction::Loop) {
            index = 1;
            SetCurrentLevel(1);
        } else {
            UICanvas::GoToMenu();
        }
    } else {
        SetCurrentLevel(index);
    }
    ProgressAnalytics::NewProgressionEvent(ProgressAnalytics::ProgressionStatus::Start,
                                           ProgressAnalytics::ApplicationVersion(), LevelText(index),
                                           ModeName(currentGameMode));
    FBEvents::LogLevelStartEvent(currentLevel, currentGameMode);
    if (count == 0) {
        Log::Error("LevelManager: the Classic level list is empty; no level is loaded");
        return;
    }
    const std::string& scene = m.classicLevelScenes[static_cast<std::size_t>(Wrap(index - 1, count))];
    if (!m.world().CanLoadScene(scene)) {
        if (classicSkips >= count) {
            Log::Error("LevelManager: no scene of the Classic level list can be loaded; no level is loaded");
            return;
        }
        Log::Warning("LevelManager: Classic level scene \"" + scene + "\" cannot be loaded; skipping it");
        ++classicSkips;
        LoadLevel(currentLevel + 1);
        --classicSkips;
        return;
    }
    m.RequestLevelScene(scene);
    const int stars = GetLevelProgressionState(currentLevel);
    levelReward = stars == -1 ? 0 : 80 / (stars + 1);
}

// Every mode with a list but Classic: past the end goes back to the first
// level, and a scene that cannot be loaded falls back to the first entry.
void LevelManager::LoadListLevel(int index) {
    LevelManager& m = *instance;
    const GameMode mode = currentGameMode;
    std::vector<std::string>* scenes = SceneList(m, mode);
    std::vector<LevelSwipesInfo>* swipes = SwipesList(m, mode);
    const int count = scenes ? Count(*scenes) : Count(*swipes);
    const int first = FirstLevelNumber(mode);

    if (mode == GameMode::BonusTimeLimit && index < 0) index = -index - 1;
    const bool tooLarge = IsChallengeMode(mode) ? count <= index : count < index;
    if (tooLarge) index = first;
    SetCurrentLevel(index);

    ProgressAnalytics::NewProgressionEvent(ProgressAnalytics::ProgressionStatus::Start,
                                           ProgressAnalytics::ApplicationVersion(), LevelText(index),
                                           ModeName(mode));
    FBEvents::LogLevelStartEvent(currentLevel, mode);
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
        SetCurrentLevel(first);
        scene = &sceneAt(0);
    }
    if (m.world().CanLoadScene(*scene))
        m.RequestLevelScene(*scene);
    else
        Log::Error(std::string("LevelManager: the first ") + ModeName(mode) + " level scene \"" + *scene +
                   "\" cannot be loaded either; no level is loaded");
    if (swipes) {
        const LevelSwipesInfo* entry = EntryAt(*swipes, currentLevel - first);
        movesOrTimeLimit = entry ? entry->swipes : swipes->front().swipes;
    }
}

void LevelManager::NextNotFinished(bool next) {
    LevelManager* m = instance.get();
    if (!m) return;
    const int n = lastFinished;
    switch (currentGameMode) {
    case GameMode::Classic:
        if (n < Count(m->classicLevelScenes))
            LoadLevel(n + 1);
        else
            LoadLevel(currentLevel + (next ? 1 : 0));
        break;
    case GameMode::SwipeLimit:
    case GameMode::ButtonsAndBoosters: {
        const int count = currentGameMode == GameMode::SwipeLimit ? Count(m->swipesCountPerLevel)
                                                                  : Count(m->buttonsAndBoostersScenes);
        if (n < count) {
            SetCurrentLevel(n + 1);
            LoadLevel(n + 1);
        } else {
            LoadLevel(currentLevel + (next ? 1 : 0));
        }
        break;
    }
    case GameMode::BonusSwipesLimit:
    case GameMode::BonusTimeLimit:
        NextLevel();
        break;
    case GameMode::SpecialLevel:
        LoadLevel(nextBonusLevelNumber);
        break;
    case GameMode::TimeLimit:
    case GameMode::Figures:
        break;
    }
}

void LevelManager::NextLevel() {
    if (IsBonusMode(currentGameMode))
        LoadLevel(nextBonusLevelNumber);
    else if (lastFinished < currentLevel)
        LoadLevel(currentLevel);
    else
        LoadLevel(currentLevel + 1);
}

void LevelManager::RestartLevel() {
    LoadLevel(currentLevel);
}

// ---- Completion ---------------------------------------------------------------------

void LevelManager::FinishCurrent() {
    ++finishedCount;
    LevelManager* m = instance.get();
    if (!m) {
        FinishHole::EmitHoleParticles(Engine::Current().world());
        SurroundObject::PushObjects();
        return;
    }
    CreditLevelReward();
    SetLastFinished(currentLevel);
    if (m->swipesLimitDebugMode) m->RecordLimitFromResult();
    if (currentGameMode == GameMode::Classic) {
        m->StoreStarRating(m->world().System<Board>().MovesCount());
        SaveProgress();
    }
    SendCompletionEvents();
    FinishHole::EmitHoleParticles(m->world());
    SurroundObject::PushObjects();
    StopFailCoroutine();
    UICanvas::LevelFinished();
    EndChallengeOrCountProgress();
}

void LevelManager::CreditLevelReward() {
    if (currentGameMode == GameMode::Classic) {
        const int goal = GetGoalForLevel(currentLevel);
        const int moves = Engine::Current().world().System<Board>().MovesCount();
        if (moves > goal) levelReward /= 2;
        if (moves > 2 * goal) levelReward /= 2;
    }
    if (!IsBonusMode(currentGameMode)) MoneyManager::AddCrystals(levelReward);
}

void LevelManager::RecordLimitFromResult() {
    if (currentGameMode == GameMode::SwipeLimit) {
        const int position = currentLevel - 1;
        if (position < 0 || position >= Count(swipesCountPerLevel)) return;
        LevelSwipesInfo& e = swipesCountPerLevel[static_cast<std::size_t>(position)];
        const int moves = world().System<Board>().MovesCount();
        if (e.swipes == 0 || e.swipes > moves) e.swipes = moves;
    } else if (currentGameMode == GameMode::BonusTimeLimit) {
        if (currentLevel < 0 || currentLevel >= Count(bonusTimeLimitLevels)) return;
        LevelSwipesInfo& e = bonusTimeLimitLevels[static_cast<std::size_t>(currentLevel)];
        const float time = world().System<Board>().TimeSinceFirstMove();
        if (e.swipes == 0 || static_cast<float>(e.swipes) > time)
            e.swipes = static_cast<int>(std::ceil(time));
    }
}

// The latest completion always replaces the rating, even with fewer stars.
void LevelManager::StoreStarRating(int moves) {
    const int position = currentLevel - 1;
    if (position < 0 || position >= Count(classicLevelsGoals)) return;
    LevelSwipesInfo& goal = classicLevelsGoals[static_cast<std::size_t>(position)];
    if (goal.swipes == 0) goal.swipes = moves;
    const int quotient = moves == 0 ? 0 : 2 * goal.swipes / moves;
    auto& stars = levelStars.list;
    if (position < Count(stars)) stars[static_cast<std::size_t>(position)] = std::clamp(quotient, 0, 2) + 1;
    if (currentLevel < Count(stars) && stars[static_cast<std::size_t>(currentLevel)] < 0)
        stars[static_cast<std::size_t>(currentLevel)] = 0;
}

void LevelManager::SendCompletionEvents() {
    const std::string version = ProgressAnalytics::ApplicationVersion();
    ProgressAnalytics::NewProgressionEvent(ProgressAnalytics::ProgressionStatus::Complete, version,
                                           LevelText(currentLevel), ModeName(currentGameMode));
    FBEvents::LogLevelCompleteEvent(currentLevel, currentGameMode);
    FBEvents::LogAchieveLevelEvent(LevelText(currentLevel + 1), currentGameMode);
    if (currentGameMode == GameMode::Classic)
        ProgressAnalytics::NewDesignEvent("LevelCompletionTime:" + version + ":" + LevelText(currentLevel),
                                          Engine::Current().world().System<Board>().TimeSinceFirstMove());
}

// The finish screens have already been shown in the challenge's mode; only
// then does the game go back to the mode played before it.
void LevelManager::EndChallengeOrCountProgress() {
    if (IsBonusMode(currentGameMode)) {
        MoneyManager::AddCrystals(bonusReward);
        SetCurrentGameMode(lastGameMode);
        SetBonusProgress(0);
        GenerateNextBonusLevel();
    } else {
        SetBonusProgress(kmath::AddSaturated(BonusProgress(), 1));
    }
}

// ---- Limits and failure ----------------------------------------------------------------

int LevelManager::MovesOrTimeLimit() {
    return movesOrTimeLimit;
}

int LevelManager::CurrentSwipeLimit() {
    if (!instance) return 0;
    const LevelSwipesInfo* e = nullptr;
    if (currentGameMode == GameMode::BonusSwipesLimit) e = EntryAt(instance->bonusLevels, currentLevel);
    if (currentGameMode == GameMode::SwipeLimit) e = EntryAt(instance->swipesCountPerLevel, currentLevel - 1);
    return e ? e->swipes : 0;
}

// The clock starts with the first swipe, not when the level is shown.
void LevelManager::OnFirstMove() {
    if (IsTimedMode(currentGameMode)) StartLevelTimer(static_cast<float>(movesOrTimeLimit));
}

void LevelManager::OnNewMove() {
    const int moves = world().System<Board>().MovesCount();
    switch (currentGameMode) {
    case GameMode::Classic:
        ShowClassicGoal(moves);
        break;
    case GameMode::SwipeLimit:
    case GameMode::BonusSwipesLimit:
        ShowRemainingTurns(moves);
        break;
    default:
        break;
    }
}

// Shows the moves still available while keeping the current rating.
void LevelManager::ShowClassicGoal(int moves) {
    LevelManager& m = *instance;
    const int goal = GetGoalForLevel(currentLevel);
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

void LevelManager::ShowRemainingTurns(int moves) {
    LevelManager& m = *instance;
    const int limit = movesOrTimeLimit;
    if (m.swipesLimitDebugMode && limit == 0) {
        SetText(m.swipesCountText, std::to_string(moves));
        return;
    }
    if (limit - moves < 0) {
        // A queued swipe went past the limit: freeze the board where it is.
        Board& board = m.world().System<Board>();
        board.ResetInitialization();
        board.ForceStop();
        board.onLevelFailed.Raise(Board::FailReason::OutOfTurns);
        return;
    }
    SetText(m.swipesCountText, std::to_string(limit - moves));
    if (limit == moves) StartLevelFailCheck();
}

void LevelManager::StartLevelTimer(float time) {
    LevelManager* m = instance.get();
    if (!m) return;
    StopFailCoroutine();
    m->levelFailCoroutine = m->StartSequence(m->LevelTimer(time));
    m->failCheckRunning_ = false;
}

void LevelManager::StartLevelFailCheck() {
    LevelManager* m = instance.get();
    if (!m) return;
    StopFailCoroutine();
    m->levelFailCoroutine = m->StartSequence(m->LevelFailCheck());
    m->failCheckRunning_ = true;
}

bool LevelManager::FailCheckPending() {
    const LevelManager* m = instance.get();
    return m && m->failCheckRunning_ && m->levelFailCoroutine && m->IsSequenceRunning(m->levelFailCoroutine);
}

bool LevelManager::CountdownRunning() {
    const LevelManager* m = instance.get();
    return m && !m->failCheckRunning_ && m->levelFailCoroutine && m->IsSequenceRunning(m->levelFailCoroutine);
}

void LevelManager::StopFailCoroutine() {
    LevelManager* m = instance.get();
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
        t -= Time::FrameTime();
    }
    SetText(timeLeftText, Seconds(0.0f));
    co_await NextFrame();
    StartLevelFailCheck();
}

// Waits until nothing slides or drops, so that a last move that clears the
// board completes the level (which stops this check) instead of failing it.
Sequence LevelManager::LevelFailCheck() {
    Log::Info("Fail Checking...");
    for (;;) {
        const int moving = world().System<Board>().MovingBricksCount();
        co_await NextFrame();
        if (moving <= 0) {
            // The clock starts this check in the timed modes, the last turn in the others.
            world().System<Board>().onLevelFailed.Raise(
                IsTimedMode(currentGameMode) ? Board::FailReason::OutOfTime : Board::FailReason::OutOfTurns);
            co_return;
        }
    }
}

void LevelManager::AddMoreTurns() {
    movesOrTimeLimit += 3;
    Engine::Current().world().System<Board>().Resume();
    if (LevelManager* m = instance.get()) m->OnNewMove();
}

// ---- Rewards and challenges --------------------------------------------------------------

int LevelManager::LevelReward() {
    return levelReward;
}
void LevelManager::SetLevelReward(int reward) {
    levelReward = reward;
}
bool LevelManager::CanIncreaseReward() {
    return canIncreaseReward;
}
int LevelManager::BonusReward() {
    return bonusReward;
}

int LevelManager::BonusProgress() {
    if (bonusProgress < -10) bonusProgress = Prefs::GetInt("bonusprogress", -10);
    return bonusProgress;
}

void LevelManager::SetBonusProgress(int progress) {
    bonusProgress = progress;
    Prefs::SetInt("bonusprogress", progress);
}

bool LevelManager::BonusAvailable() {
    return BonusProgress() >= levelsForBonus;
}

LevelManager::GameMode LevelManager::NextBonusMode() {
    return instance ? instance->nextBonusMode : GameMode::SpecialLevel;
}

int LevelManager::NextBonusLevelNumber() {
    return nextBonusLevelNumber;
}

int LevelManager::NextBonusLimit() {
    if (!instance) return 0;
    const LevelSwipesInfo* e = nullptr;
    if (instance->nextBonusMode == GameMode::BonusSwipesLimit)
        e = EntryAt(instance->bonusLevels, nextBonusLevelNumber);
    if (instance->nextBonusMode == GameMode::BonusTimeLimit)
        e = EntryAt(instance->bonusTimeLimitLevels, nextBonusLevelNumber);
    return e ? e->swipes : 0;
}

int LevelManager::BonusWager() {
    if (NextBonusMode() == GameMode::SpecialLevel) return 0;
    return std::min(MoneyManager::Crystals(), bonusReward / 2);
}

// The single reward was paid at completion; the boost adds the rest.
void LevelManager::TripleReward() {
    if (!canIncreaseReward) return;
    canIncreaseReward = false;
    MoneyManager::AddCrystals(2 * levelReward);
    levelReward *= 3;
    if (UICanvas* ui = UICanvas::Instance()) ui->UpdateLevelRewardText();
}

void LevelManager::Add100ToReward() {
    if (!canIncreaseReward) return;
    canIncreaseReward = false;
    MoneyManager::AddCrystals(100);
    levelReward += 100;
    if (UICanvas* ui = UICanvas::Instance()) ui->UpdateLevelRewardText();
}

// Special levels are offered in order until all are finished; turn and time
// challenges are drawn at random and may repeat.
void LevelManager::GenerateNextBonusLevel() {
    LevelManager* m = instance.get();
    if (!m) return;
    const int k = GetLastFinishedForGameMode(GameMode::SpecialLevel);
    if (k < Count(m->specialLevelScenes) && Random::Value() < 0.33f) {
        m->nextBonusMode = GameMode::SpecialLevel;
        nextBonusLevelNumber = k + 1;
        return;
    }
    m->nextBonusMode = Random::Value() < 0.5f ? GameMode::BonusSwipesLimit : GameMode::BonusTimeLimit;
    const auto& list =
        m->nextBonusMode == GameMode::BonusSwipesLimit ? m->bonusLevels : m->bonusTimeLimitLevels;
    nextBonusLevelNumber = Random::Range(0, Count(list));
}

// The largest reward the player can stake half of, down to 75.
void LevelManager::UpdateNextBonusReward() {
    if (NextBonusMode() == GameMode::SpecialLevel) {
        bonusReward = 500;
        return;
    }
    bonusReward = 2400;
    while (MoneyManager::Crystals() < bonusReward && bonusReward >= 76)
        bonusReward /= 2;
}

// Accepting resets the gauge in memory only; the next completed level
// writes it.
void LevelManager::StartBonusLevel() {
    if (BonusProgress() < levelsForBonus) return;
    bonusProgress = 0;
    MoneyManager::SetCrystals(MoneyManager::Crystals() - BonusWager());
    SetGameMode(NextBonusMode(), true);
}

void LevelManager::SkipBonusLevel() {
    if (currentGameMode != GameMode::BonusSwipesLimit && currentGameMode != GameMode::BonusTimeLimit) return;
    GenerateNextBonusLevel();
    SetGameMode(lastGameMode, true);
}

void LevelManager::DismissChallenge() {
    bonusProgress = 0;
    GenerateNextBonusLevel();
}

// ---- For tools and tests ---------------------------------------------------------------------

int LevelManager::FinishedCount() {
    return finishedCount;
}

void LevelManager::ResetStatics() {
    currentLevel = 0;
    lastFinished = 0;
    movesOrTimeLimit = 0;
    bonusReward = 50;
    bonusProgress = -11;
    levelsForBonus = 10;
    nextBonusLevelNumber = 0;
    levelReward = 0;
    sNamePrefix = "Level ";
    currentGameMode = GameMode::Classic;
    lastGameMode = GameMode::Classic;
    canIncreaseReward = false;
    finishedCount = 0;
    classicSkips = 0;
}
