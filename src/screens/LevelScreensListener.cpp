/*
 * Forwards level and coupon events to the canvas of the world they belong to. Register only stores
 * setup callbacks, and the listeners are added when a world's state is set up. Each listener holds
 * its world by reference and so must not outlive it.
 */
#include "screens/LevelScreensListener.h"

#include "levels/CouponsManager.h"
#include "levels/LevelManager.h"
#include "platform/core/World.h"
#include "screens/UICanvas.h"

void LevelScreensListener::Register() {
    World::AddSystemSetup<LevelManager::State>("screens", [](World& world, LevelManager::State& s) {
        s.onListEnded.AddListener([&world] { UICanvas::GoToMenu(world); });
        s.onGameModeChanged.AddListener([&world] { UICanvas::UpdateGameModeScreens(world); });
        s.onFinishScreensDue.AddListener([&world] { UICanvas::LevelFinished(world); });
        s.onRewardChanged.AddListener([&world] { UpdateRewardText(world); });
    });
    World::AddSystemSetup<CouponsManager::State>("screens", [](World& world, CouponsManager::State& s) {
        s.onCouponsChanged.AddListener([&world] { UICanvas::UpdateCrystalsCountText(world); });
    });
}

void LevelScreensListener::UpdateRewardText(World& world) {
    // Without a canvas the event is dropped.
    if (UICanvas* ui = UICanvas::Instance(world)) ui->UpdateLevelRewardText();
}
