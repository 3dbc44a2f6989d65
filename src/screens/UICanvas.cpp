#include "screens/UICanvas.h"

#include "levels/LevelManager.h"
#include "platform/core/World.h"

namespace {
UICanvas* sInstance = nullptr;
int sFailed = 0;
int sFinished = 0;
int sMenu = 0;
} // namespace

void UICanvas::OnCreate() {
    if (sInstance && sInstance != this) {
        world().Destroy(gameObject());
        return;
    }
    sInstance = this;
    world().KeepAcrossLoads(gameObject());
    StartSequence(StartUp());
}

// One frame's wait lets every manager of the first scene start before the
// first level is loaded behind the screens.
Sequence UICanvas::StartUp() {
    co_await NextFrame();
    LevelManager::NextNotFinished(false);
}

Sequence UICanvas::AfterButtonLock(bool finished) {
    co_await Seconds(kButtonLockSeconds);
    pendingStep_ = 0;
    if (finished)
        PlayNextLevel();
    else
        RestartLevel();
}

void UICanvas::PlayNextLevel() { LevelManager::NextNotFinished(true); }
void UICanvas::RestartLevel() { LevelManager::RestartLevel(); }

void UICanvas::OnDestroy() {
    if (sInstance == this) sInstance = nullptr;
}

UICanvas* UICanvas::Instance() {
    return sInstance;
}

void UICanvas::LevelFailed() {
    ++sFailed;
    // Several bricks dying on spikes in one move each report the failure;
    // the level restarts once.
    if (sInstance && !sInstance->pendingStep_) sInstance->pendingStep_ = sInstance->StartSequence(sInstance->AfterButtonLock(false));
}
void UICanvas::LevelFinished() {
    ++sFinished;
    if (!sInstance) return;
    if (sInstance->pendingStep_) sInstance->StopSequence(sInstance->pendingStep_);
    sInstance->pendingStep_ = sInstance->StartSequence(sInstance->AfterButtonLock(true));
}
// The home screen comes with the screens; the menu scene is already here.
void UICanvas::GoToMenu() {
    ++sMenu;
    if (sInstance) sInstance->world().RequestSceneLoad("Menu");
}
void UICanvas::UpdateGameModeScreens() {}
void UICanvas::UpdateCrystalsCountText() {}
void UICanvas::UpdateLevelRewardText() {}

int UICanvas::LevelFailedCount() {
    return sFailed;
}
int UICanvas::LevelFinishedCount() {
    return sFinished;
}
int UICanvas::GoToMenuCount() {
    return sMenu;
}
void UICanvas::ResetCounts() {
    sFailed = sFinished = sMenu = 0;
}
