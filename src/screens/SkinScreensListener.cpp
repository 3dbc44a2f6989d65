/*
 * Passes what the skin screens ask for on to the world's UICanvas, through listeners that Register
 * has World attach to SkinScreenRequests. The handlers find the canvas when a request arrives and
 * skip it if there is none, so screens and canvas need no direct link.
 */
#include "screens/SkinScreensListener.h"

#include "levels/LevelManager.h"
#include "platform/core/World.h"
#include "screens/UICanvas.h"
#include "skins/SkinScreenRequests.h"

void SkinScreensListener::Register() {
    World::AddSystemSetup<SkinScreenRequests>("screens", [](World& world, SkinScreenRequests& r) {
        r.onCrystalsSpent.AddListener([&world] { UICanvas::UpdateCrystalsCountText(world); });
        r.onHomeWanted.AddListener([&world] { ShowHome(world); });
        r.onPurchaseStoreWanted.AddListener([&world] { ShowPurchaseStore(world); });
        // Hiding the store sets the current game mode again instead of going to the Home state as
        // onHomeWanted does.
        r.onStoreHidden.AddListener([&world] { ShowModeHome(world); });
        r.onNewSkinShown.AddListener([&world] { MarkNewSkinShown(world); });
        // Each offer shown sets the count back to 5, whatever was left of it.
        r.onSkinOfferShown.AddListener([&world] { UICanvas::Of(world).skinOfferCooldown = 5; });
    });
}

void SkinScreensListener::ShowHome(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->SetState(UICanvas::UIState::Home);
}

void SkinScreensListener::ShowPurchaseStore(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->SetState(UICanvas::UIState::IAPStore);
}

void SkinScreensListener::ShowModeHome(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world))
        canvas->SetGameMode(static_cast<int>(LevelManager::CurrentGameMode(world)));
}

void SkinScreensListener::MarkNewSkinShown(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->SetExtraShitShown(true);
}
