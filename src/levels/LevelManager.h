#pragma once
// Which levels exist in each game mode, which one is being played, how far
// the player has come, the turn and time limits of a level, its reward and
// the bonus challenge cycle. One persistent instance holds the lists set in
// content; the rest lives in the world's `State`, so that any scene can ask.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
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
        // A level played once outside the packs: the day's daily level, or one pasted as a code.
        Daily = 8,
        Code = 9,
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

    // ---- What lasts across scenes ---------------------------------------------
    // What lasts across scenes, one per world: two worlds play two games.
    struct State : WorldSystem {
        Ref<LevelManager> instance;
        int currentLevel = 0;
        int lastFinished = 0;
        int movesOrTimeLimit = 0;
        int bonusReward = 50;
        int bonusProgress = -11;
        int levelsForBonus = 10;
        int nextBonusLevelNumber = 0;
        int levelReward = 0;
        std::string sNamePrefix = "Level ";
        GameMode currentGameMode = GameMode::Classic;
        GameMode lastGameMode = GameMode::Classic;
        bool canIncreaseReward = false;
        // Completions recorded since start (also those of a bare level scene).
        int finishedCount = 0;
        // Guards the Classic skip over scenes that cannot be loaded: once every
        // scene of the list has been tried, there is nothing left to skip to.
        int classicSkips = 0;

        // What the layers above hear, in the order they subscribed: the
        // screens, then the analytics of services, both as the world makes
        // this state.
        // The persistent manager has been created.
        Event<> onManagerCreated;
        // A level of the current mode is about to load, under this number (a
        // list past its end starts again at its first level).
        Event<int> onLevelLoading;
        // A Classic list ran past its end where content says to go to the menu.
        Event<> onListEnded;
        // The mode played has changed.
        Event<> onGameModeChanged;
        // The current level counts as completed: its reward and progress are
        // stored, and the hole's particles have not been started yet.
        Event<> onLevelCompleted;
        // The completed level's finish screens are due, after its particles.
        Event<> onFinishScreensDue;
        // The reward of the level just played has grown.
        Event<> onRewardChanged;
    };
    static State& Of(World& world);

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;

    // ---- The single instance ------------------------------------------------
    static LevelManager* Instance(World& world);

    // ---- Mode and progress ----------------------------------------------------
    static GameMode CurrentGameMode(World& world);
    static void SetCurrentGameMode(World& world, GameMode mode);
    static GameMode LastGameMode(World& world);
    static int CurrentLevel(World& world);
    // The scene of Classic level `level` as LoadLevel would pick it (wrapping
    // past the list's end), if it can be loaded; empty otherwise.
    static std::string ClassicSceneName(World& world, int level);
    static void SetCurrentLevel(World& world, int level);
    static int LastFinished(World& world);
    static void SetLastFinished(World& world, int level);
    static int ClassicLevelsCount(World& world);
    static int SwipeLimitLevelsCount(World& world);
    static int ButtonsAndBoostersLevelsCount(World& world);
    static void SetGameMode(World& world, GameMode mode, bool loadNext);
    static int GetLastFinishedForGameMode(World& world, GameMode mode);
    static int GetLevelProgressionState(World& world, int index);
    static int GetGoalForLevel(World& world, int index);
    static const char* ModeName(GameMode mode);
    static bool IsBonusMode(GameMode mode);
    // The turn and time challenges; they count their levels from 0, every other mode from 1.
    static bool IsChallengeMode(GameMode mode);
    static int FirstLevelNumber(GameMode mode);
    // The daily level and code levels: played once, then back to the mode before.
    static bool IsOneOffMode(GameMode mode);
    // The modes played against a clock instead of a number of turns.
    static bool IsTimedMode(GameMode mode);
    static bool OffersUndo(GameMode mode);

    // ---- Loading --------------------------------------------------------------
    static void SelectLevel(World& world, int index);
    static void LoadLevel(World& world, int index);
    static void NextLevel(World& world);
    static void NextNotFinished(World& world, bool next);
    static void RestartLevel(World& world);

    // ---- Completion -----------------------------------------------------------
    static void FinishCurrent(World& world);
    static void SaveProgress(World& world);
    void LoadProgress();

    // ---- Limits and failure ---------------------------------------------------
    static int MovesOrTimeLimit(World& world);
    static int CurrentSwipeLimit(World& world);
    void OnFirstMove();
    void OnNewMove();
    static void StartLevelTimer(World& world, float time);
    static void StartLevelFailCheck(World& world);
    static void StopFailCoroutine(World& world);
    // Whether the failure check, or the countdown that ends in one, runs:
    // the outcome of the level is not settled while either would speak.
    static bool FailCheckPending(World& world);
    static bool CountdownRunning(World& world);
    static void AddMoreTurns(World& world);

    // ---- Rewards and challenges -------------------------------------------------
    static int LevelReward(World& world);
    static void SetLevelReward(World& world, int reward);
    static bool CanIncreaseReward(World& world);
    static int BonusReward(World& world);
    static int BonusProgress(World& world);
    static void SetBonusProgress(World& world, int progress);
    static bool BonusAvailable(World& world);
    static GameMode NextBonusMode(World& world);
    static int NextBonusLevelNumber(World& world);
    static int NextBonusLimit(World& world);
    static int BonusWager(World& world);
    static void TripleReward(World& world);
    static void Add100ToReward(World& world);
    static void GenerateNextBonusLevel(World& world);
    static void UpdateNextBonusReward(World& world);
    static void StartBonusLevel(World& world);
    static void SkipBonusLevel(World& world);
    static void DismissChallenge(World& world);

    // ---- For tools and tests ----------------------------------------------------
    // Completions recorded since start (also those of a bare level scene).
    static int FinishedCount(World& world);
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
    static void RecordBestMoves(World& world);
    void RecordLimitFromResult();
    void RequestLevelScene(const std::string& name);
    static void LoadClassicLevel(World& world, int index);
    static void LoadListLevel(World& world, int index);
    static void LoadOneOffLevel(World& world);
    static void CreditLevelReward(World& world);
    static void EndChallengeOrCountProgress(World& world);
    static void ShowClassicGoal(World& world, int moves);
    static void ShowRemainingTurns(World& world, int moves);
};
