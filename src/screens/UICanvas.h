#pragma once
// The one persistent owner of the game's screens. Exactly one screen of those
// registered (ScreenRegistry) is up at a time, chosen by a UIState; the level plays behind
// them. It switches screens and runs what each state does on entry, keeps
// the banner up only while a level is played, loads the first level at
// start, rolls the crystal counter, counts the bricks in play, and runs the
// finish, bonus finish and try-again screens.
#include "board/Board.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Animator;
class Button;
class Label;
class SettingsButton;
class Slider;

class UICanvas : public Behaviour {
  public:
    // Content names a state by its name (`screens`, `lastState`).
    enum class UIState {
        LastState = -1,
        Home = 0,
        Ingame = 1,
        LevelFinished = 2,
        FreeskinGauge = 3,
        StoreScreen = 4,
        BonusFinishScreen = 5,
        NineChestsScreen = 6,
        SkinOfferScreen = 7,
        IAPStore = 8,
        LevelSelect = 9,
    };
    static const char* StateName(UIState state);

    // ---- Scene data: the state machine ------------------------------------
    // A screen's root, under the name of the state that shows it.
    struct ScreenRoot {
        UIState state = UIState::LastState;
        Ref<GameObject> root;
        void Fields(FieldVisitor& v);
    };
    std::vector<ScreenRoot> screens;  // in any order; a state without one shows nothing
    Ref<GameObject> persistentScreen; // up in every state but the store
    UIState lastState = UIState::Home;
    bool extraShitShown = false;
    Ref<GameObject> crystalsIndicator;
    Ref<Label> crystalsCountText;
    int currentCrystalsIndicatorValue = -1;
    Ref<GameObject> couponsIndicator; // three child icons
    Ref<SettingsButton> settingsButton;
    Ref<GameObject> tryAgainScreen;
    Ref<Label> tryAgainReasonText, tryBonusAgainReasonText;
    Ref<GameObject> tryBonusAgainScreen;
    std::vector<Ref<GameObject>> levelBubblesTexts; // five labels
    Ref<Label> levelText;
    Ref<GameObject> restartButton;
    Ref<Label> progressText;
    Ref<Slider> progressSlider;
    int lastActiveBricks = 0;
    int totalBricks = 0;
    // The in-level counter panels of the mode families.
    Ref<GameObject> classicModeScreen;
    Ref<GameObject> swipeLimitModeScreen;
    Ref<GameObject> timeLimitModeScreen;

    // ---- Scene data: finish, bonus finish and failure screens -------------
    Ref<GameObject> finishMainSubScreen;
    Ref<GameObject> finishNewSkinSubScreen;
    std::vector<Ref<GameObject>> levelGoalsTexts; // labels: 2 x goal, goal, moves made
    Ref<Animator> finishScreenAnimator;
    // The goals and stars, hidden for a level that has no goal.
    std::vector<Ref<GameObject>> finishGoals;
    Ref<Label> complimentText;
    Ref<Label> movesCaptionText; // under the moves made: "MOVE" or "MOVES"
    Ref<Label> bestMovesText;    // the moves made beside the level's optimum
    Ref<Label> levelRewardText;
    Ref<GameObject> tripleAdsButton;
    Ref<GameObject> add100AdsButton;
    Ref<Button> nextLevelButton;
    // Shown after a daily or code level only.
    Ref<GameObject> shareButton;
    Ref<Label> onlyXPlayersText;
    // The curve from progress through the mode (0 ... 1) to the share of
    // players shown: flat pairs of (progress, percent), joined by straight lines.
    std::vector<float> playersFinished;
    // Whether entering the finish screen starts the statistics text (its
    // animation would, on a screen that has one).
    bool startStatisticsOnFinish = true;
    Ref<Button> tryAgainButton;
    Ref<Button> addTurnsAdsButton;
    Ref<Button> rejectChallengeButton;
    Ref<Label> bonusCrystalsText;
    Ref<GameObject> bonusFinishButtonsRoot;

    // ---- What lasts across scenes -----------------------------------------
    // What lasts across scenes, one per world.
    struct State : WorldSystem {
        Ref<UICanvas> instance;
        UIState currentState = UIState::Home;
        std::vector<std::string> compliments;
        int skinOfferCooldown = 5;
        // What the levels have asked of the canvas since start.
        int failedCount = 0;
        int finishedCount = 0;
        int menuCount = 0;
        // Whether the start-up has loaded the first level and shown home.
        bool startedUp = false;
        // Counts every SetState, so a state change can tell whether its entry
        // action ended in another one.
        std::uint64_t stateChanges = 0;
    };
    static State& Of(World& world);

    // How long the finish and try-again screens keep their button locked.
    static constexpr double kButtonLockSeconds = 2.5;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    static UICanvas* Instance(World& world);
    static UIState CurrentState(World& world);
    UIState LastState() const { return lastState; }

    // The root of the screen that `state` shows, if content gives it one.
    GameObject* ScreenOf(UIState state) const;
    void SetState(UIState state);
    void SetState(int state) { SetState(static_cast<UIState>(state)); }
    static void GoToMenu(World& world);
    // Restarts the crystal roll and refreshes the coupon icons (nothing
    // without an instance), for everyone who changes crystals or coupons.
    static void UpdateCrystalsCountText(World& world);
    void ShowStore() { SetState(UIState::StoreScreen); }
    void SetExtraShitShown(bool shown) { extraShitShown = shown; }
    bool ExtraShitShown() const { return extraShitShown; }
    // Moves the crystal and coupon counters under the screen of `state`,
    // keeping their local placement.
    void MoveIndicatorsUnder(UIState state);
    void MoveUnder(const Ref<GameObject>& indicator, UIState state);
    // One settings panel serves home and the in-level screen: it goes with the one shown.
    void MoveSettingsUnder(UIState state);

    // Finish and failure.
    static void LevelFinished(World& world);
    // How long a won board is shown before the finish screen covers it.
    static constexpr double kWinShownSeconds = 1.0;
    // Whether a won level's finish screen is still to come.
    static bool FinishScreenPending(World& world);
    // Why the level was lost; the board's failure event carries it.
    using FailReason = Board::FailReason;
    static void LevelFailed(World& world, FailReason reason);
    void UpdateLevelRewardText();
    void OnNextLevelButtonClick();
    // The finished daily or code level's result, as text on the clipboard.
    void ShareResult();
    // The finish on show is a daily's or a code level's: by then the game
    // is back in the mode played before it.
    bool OneOffFinish() const { return oneOffFinish_; }
    void PlayNextLevel();
    void RestartLevel();
    void AddMoreTurns();
    void SkipLevel();
    void SkipBonusLevel();
    // Leaves the challenge finish screen for home over the first unfinished
    // level of the mode the challenge handed the game back to.
    void ContinueAfterChallenge();
    // Ends the challenge reward's count at once on the full amount.
    void SkipBonusCount();
    // The statistics text and the next-button lock, for the finish screen's
    // animation to start.
    void StartStatisticsText();
    void StartNextButtonLock();
    void ShowBestMoves();

    // Home and modes.
    static void UpdateGameModeScreens(World& world);
    void SetGameMode(int mode);
    void ShowChallengeScreen();
    void AcceptChallenge();
    void DismissChallenge();
    void FillLevelBubbles();

    // What the levels have asked of the canvas since start, for tools and tests.
    static int LevelFailedCount(World& world);
    static int LevelFinishedCount(World& world);
    static int GoToMenuCount(World& world);

    // Whether the start-up has loaded the first level and shown home.
    static bool StartedUp(World& world);

    // What entering the canvas's own states does (registered with their screens in RegisterScreens).
    void EnterHome();
    void EnterIngame();
    void EnterLevelFinished();
    void EnterStoreScreen();
    void EnterBonusFinishScreen();
    void EnterIAPStore();

  private:
    Sequence StartUp();
    void HideAllScreens();
    void ShowScreen(UIState state, bool shown);
    void RunEntryAction(UIState state);
    Sequence ShowFinishAfterTheWin(UIState screen);
    int FinishGoal() const;
    void GoBack();
    void OnFirstMove();
    void BuildCompliments();
    void UpdateBrickCounter();
    void RefreshCouponIcons();

    Sequence CrystalsCounting();
    Sequence LockButton(Ref<Button> button, double seconds);
    Sequence RewardCounter();
    Sequence StatisticsText();
    Sequence BonusCrystalsText();
    Sequence BonusCrystalsEmission();
    Sequence TryAgain(bool bonus, FailReason reason);
    static const char* FailReasonKey(FailReason reason);
    float PlayersFinishedAt(float progress) const;

    SequenceHandle crystalsCounting_ = 0;
    SequenceHandle rewardCounter_ = 0;
    std::uint64_t firstMoveListener_ = 0;
    bool listeningToFirstMove_ = false;
    bool finishPending_ = false;
    // The finish being shown is a daily's or a code level's (the mode is already the earlier one again).
    bool oneOffFinish_ = false;
    bool bonusCountSkipped_ = false;
};
