#pragma once
// The home screen over the loaded level: its title and objective, how far
// each mode has come and the buttons to switch mode, the new-skin and
// new-mode markers, the bonus gauge, and the challenge panel that replaces
// the body once the gauge is full. `UICanvas` runs `Refresh` on every entry
// to the home state; the controls of the screen call the rest.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/Label.h"

class Cupbar;

class HomeScreen : public Behaviour {
  public:
    // The one shown, one per world.
    struct State : WorldSystem {
        Ref<HomeScreen> instance;
    };
    static State& Of(World& world);

    Ref<GameObject> mainSubScreen;
    Ref<GameObject> challengeScreen;
    Ref<Label> homeScreenLevelText;
    Ref<Label> objectiveText;
    Ref<Label> classicModeProgressText;
    Ref<Label> turnLimitModeProgressText;
    Ref<Label> buttonsAndBoostersModeProgressText;
    Ref<GameObject> classicModeCheck;
    Ref<GameObject> turnLimitModeCheck;
    Ref<GameObject> buttonsAndBoostersModeCheck;
    Ref<GameObject> turnLimitButton;
    Ref<GameObject> buttonsAndBoostersButton;
    Ref<GameObject> newInStoreIndicator;
    Ref<GameObject> newGameModeIndicator;
    Ref<Cupbar> cupbar;
    Ref<Label> challengeTitleText;
    Ref<Label> challengeRewardText;
    Ref<Label> challengeWagerText;
    Ref<Label> challengeSwipesLimitText;
    Ref<Label> challengeTypeText;
    Ref<Label> challengeMeasureUnitsText;
    Ref<Label> challengeCompleteInText;
    Ref<GameObject> challengePlayButton;
    Ref<GameObject> challengeAdsButton;
    // The screen's other controls, bound when it starts.
    Ref<GameObject> challengeDeclineButton;
    Ref<GameObject> classicButton;
    Ref<GameObject> levelSelectButton;
    Ref<GameObject> storeButton;
    // The day's daily level, shown once it has been made, and the streak of days solved.
    Ref<GameObject> dailyButton;
    Ref<Label> dailyStreakText;
    // The frame around the button of the mode being played.
    Ref<GameObject> currentModeMark;

    // The rewarded advert that opens a picture challenge.
    static constexpr const char* kSpecialLevelAdTag = "play_special_level";

    static HomeScreen* Instance(World& world);

    // The entry action of the home state.
    void Refresh();
    void ShowChallengeScreen();
    void AcceptChallenge();
    void DismissChallenge();
    // The mode buttons: loads the first unfinished level of that mode behind the home screen.
    void SetGameMode(int mode);

    // Frames the objective waits for the new level scene to register its connections.
    static constexpr int kObjectiveDelayFrames = 3;

    void Fields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    // Asks for the daily level until it is made.
    void OnFrame() override;

  private:
    void BindControls();
    void WatchAdForChallenge();
    void DeclineChallenge();
    void ShowLevelTitle();
    void ShowModeProgress();
    void ShowModeButtonsAndMarker();
    void ShowCurrentMode();
    void ShowDaily();
    bool DailyOffered();
    bool SlicingLevel() const;
    Sequence ObjectiveText();
    SequenceHandle objectiveSequence_ = 0;
};
