#pragma once
// Which levels exist in each game mode, which one is being played, how far
// the player has come, the turn and time limits of a level, its reward and
// the bonus challenge cycle. One persistent instance holds the lists set in
// content; everything else is static so that any scene can ask.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/ui/Label.h"

#include <array>
#include <string>
#include <vector>

class FieldVisitor;

class LevelManager : public Behaviour {
  public:
    // The value names are part of stored keys and analytics strings.
    enum class GameMode {
        Classic = 0,
        SwipeLimit = 1,
        TimeLimit = 2,
        Figures = 3,
        BonusSwipesLimit = 4,
        BonusTimeLimit = 5,
        ButtonsAndBoosters = 6,
        SpecialLevel = 7,
    };

    enum class LevelOutOfBoundsAction { GoToMenu = 0, Loop = 1 };

    // One level of a list: its scene and a number whose meaning depends on
    // the list (turn limit, seconds, or the move goal of a Classic level).
    struct LevelSwipesInfo {
        std::string level;
        int swipes = 0;
        void Fields(FieldVisitor& v);
    };

    template <class T> struct SerializableList { std::vector<T> list; };

    // ---- Content fields ---------------------------------------------------
    // Lists of records are written in content as arrays of objects:
    // "swipesCountPerLevel": [{"level": "Swipe Level 1", "swipes": 4}, ...].
    int lastLevelIndex = 0;
    std::string sceneNamePrefix = "Level ";
    LevelOutOfBoundsAction outOfBoundsAction = LevelOutOfBoundsAction::Loop;
    std::vector<std::string> classicLevelScenes;
    std::vector<std::string> figureLevelScenes;
    std::vector<std::string> buttonsAndBoostersScenes;
    std::vector<std::string> specialLevelScenes;
    std::vector<LevelSwipesInfo> swipesCountPerLevel;
    std::vector<LevelSwipesInfo> bonusLevels;
    std::vector<LevelSwipesInfo> bonusTimeLimitLevels;
    std::vector<LevelSwipesInfo> classicLevelsGoals;
    bool swipesLimitDebugMode = false;
    Ref<Label> swipesCountText;
    Ref<Label> timeLeftText;
    Ref<Label> classicGoalText;
    SequenceHandle levelFailCoroutine = 0;
    bool failCheckRunning_ = false; // which of the two the handle holds
    GameMode nextBonusMode = GameMode::SpecialLevel;
    SerializableList<int> levelStars;
    Ref<Animator> ingameStarsIndicatorAnimator;

    // ---- Static state -------------------------------------------------------
    static inline Ref<LevelManager> instance;
    static inline int currentLevel = 0;
    static inline int lastFinished = 0;
    static inline int movesOrTimeLimit = 0;
    static inline int bonusReward = 50;
    static inline int bonusProgress = -11;
    static inline int levelsForBonus = 10;
    static inline int nextBonusLevelNumber = 0;
    static inline int levelReward = 0;
    static inline std::string sNamePrefix = "Level ";
    static inline GameMode currentGameMode = GameMode::Classic;
    static inline GameMode lastGameMode = GameMode::Classic;
    static inline bool canIncreaseReward = false;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

    // ---- The single instance ------------------------------------------------
    static LevelManager* Instance();

    // ---- Mode and progress ----------------------------------------------------
    static GameMode CurrentGameMode();
    static void SetCurrentGameMode(GameMode mode);
    static GameMode LastGameMode();
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    static int LastFinished();
    static void SetLastFinished(int level);
    static int ClassicLevelsCount();
    static int SwipeLimitLevelsCount();
    static int ButtonsAndBoostersLevelsCount();
    static void SetGameMode(GameMode mode, bool loadNext);
    static int GetLastFinishedForGameMode(GameMode mode);
    static int GetLevelProgressionState(int index);
    static int GetGoalForLevel(int index);
    static const char* ModeName(GameMode mode);
    static bool IsBonusMode(GameMode mode);
    // The turn and time challenges; they count their levels from 0, every other mode from 1.
    static bool IsChallengeMode(GameMode mode);
    static int FirstLevelNumber(GameMode mode);
    // The modes played against a clock instead of a number of turns.
    static bool IsTimedMode(GameMode mode);

    // ---- Loading --------------------------------------------------------------
    static void SelectLevel(int index);
    static void LoadLevel(int index);
    static void NextLevel();
    static void NextNotFinished(bool next);
    static void RestartLevel();

    // ---- Completion -----------------------------------------------------------
    static void FinishCurrent();
    static void SaveProgress();
    void LoadProgress();

    // ---- Limits and failure ---------------------------------------------------
    static int MovesOrTimeLimit();
    static int CurrentSwipeLimit();
    void OnFirstMove();
    void OnNewMove();
    static void StartLevelTimer(float time);
    static void StartLevelFailCheck();
    static void StopFailCoroutine();
    // Whether the failure check, or the countdown that ends in one, runs:
    // the outcome of the level is not settled while either would speak.
    static bool FailCheckPending();
    static bool CountdownRunning();
    static void AddMoreTurns();

    // ---- Rewards and challenges -------------------------------------------------
    static int LevelReward();
    static void SetLevelReward(int reward);
    static bool CanIncreaseReward();
    static int BonusReward();
    static int BonusProgress();
    static void SetBonusProgress(int progress);
    static bool BonusAvailable();
    static GameMode NextBonusMode();
    static int NextBonusLevelNumber();
    static int NextBonusLimit();
    static int BonusWager();
    static void TripleReward();
    static void Add100ToReward();
    static void GenerateNextBonusLevel();
    static void UpdateNextBonusReward();
    static void StartBonusLevel();
    static void SkipBonusLevel();
    static void DismissChallenge();

    // ---- For tools and tests ----------------------------------------------------
    // Completions recorded since start (also those of a bare level scene).
    static int FinishedCount();
    // Back to the state before anything was loaded.
    static void ResetStatics();
    // The mode of that name ("Classic", ...); false for a name no mode has.
    static bool ParseGameMode(const std::string& name, GameMode& mode);
    // A level index as analytics writes it: at least five digits.
    static std::string LevelText(int index);

  private:
    Sequence LevelTimer(float time);
    Sequence LevelFailCheck();
    void GenerateSwipeLimitLevels();
    void PadGoalsToClassicLevels();
    void ReadStoredStars();
    void OpenFinishedLevels();
    void StoreStarRating(int moves);
    void RecordLimitFromResult();
    void RequestLevelScene(const std::string& name);
    static void LoadClassicLevel(int index);
    static void LoadListLevel(int index);
    static void CreditLevelReward();
    static void SendCompletionEvents();
    static void EndChallengeOrCountProgress();
    static void ShowClassicGoal(int moves);
    static void ShowRemainingTurns(int moves);
};
