#pragma once
// The screen state machine. The screens themselves come later; for now it
// records what the levels ask of it so that tools and tests can see it.
#include "platform/Behaviour.h"

class UICanvas : public Behaviour {
  public:
    void OnCreate() override;
    void OnDestroy() override;

    static UICanvas* Instance();

    static void LevelFailed();
    static void LevelFinished();
    static void GoToMenu();
    static void UpdateGameModeScreens();
    static void UpdateCrystalsCountText();
    void UpdateLevelRewardText();

    // What has been asked since start, for tools and tests.
    static int LevelFailedCount();
    static int LevelFinishedCount();
    static int GoToMenuCount();
    static void ResetCounts();
};
