#include "screens/UICanvas.h"

#include "platform/World.h"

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
}

void UICanvas::OnDestroy() {
    if (sInstance == this) sInstance = nullptr;
}

UICanvas* UICanvas::Instance() {
    return sInstance;
}

void UICanvas::LevelFailed() {
    ++sFailed;
}
void UICanvas::LevelFinished() {
    ++sFinished;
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
