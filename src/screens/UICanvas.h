#pragma once
// The screen state machine. The screens themselves come later; for now it
// runs the start-up that loads the first unfinished level, and stands in for
// the finish and try-again screens by moving on by itself once their
// buttons would have unlocked. It records what the levels ask of it so that
// tools and tests can see it.
#include "platform/core/Behaviour.h"

class UICanvas : public Behaviour {
  public:
    void OnCreate() override;
    void OnDestroy() override;

    static UICanvas* Instance();

    static void LevelFailed();
    static void LevelFinished();
    // The next-level and try-again controls of the screens to come.
    void PlayNextLevel();
    void RestartLevel();
    static void GoToMenu();
    static void UpdateGameModeScreens();
    static void UpdateCrystalsCountText();
    void UpdateLevelRewardText();

    // What has been asked since start, for tools and tests.
    static int LevelFailedCount();
    static int LevelFinishedCount();
    static int GoToMenuCount();
    static void ResetCounts();

    // How long the finish and try-again screens keep their button locked.
    static constexpr double kButtonLockSeconds = 2.5;

  private:
    Sequence StartUp();
    Sequence AfterButtonLock(bool finished);
    SequenceHandle pendingStep_ = 0;
};
