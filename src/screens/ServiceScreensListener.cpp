/*
 * Turns grants and a closed store on the services' side into calls on the world's UICanvas.
 * Register leaves a setup with World that hooks the listeners up; they hold the world by
 * reference, so they must not fire once it is gone. The handlers look the canvas up at call time,
 * and without one the request is dropped.
 */
#include "screens/ServiceScreensListener.h"

#include "platform/core/World.h"
#include "screens/UICanvas.h"
#include "services/ServiceScreenRequests.h"

void ServiceScreensListener::Register() {
    World::AddSystemSetup<ServiceScreenRequests>("screens", [](World& world, ServiceScreenRequests& r) {
        // The counter update is a static call that takes the world, so no canvas is looked up here
        // first.
        r.onCrystalsGranted.AddListener([&world] { UICanvas::UpdateCrystalsCountText(world); });
        r.onPurchaseStoreClosed.AddListener([&world] { ShowLastScreen(world); });
        r.onBonusRetryGranted.AddListener([&world] { RestartLevel(world); });
        r.onTurnsGranted.AddListener([&world] { AddMoreTurns(world); });
        r.onChallengeGranted.AddListener([&world] { AcceptChallenge(world); });
        r.onLevelRetryGranted.AddListener([&world] { ShowHome(world); });
    });
}

void ServiceScreensListener::ShowLastScreen(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->SetState(UICanvas::UIState::LastState);
}

void ServiceScreensListener::RestartLevel(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->RestartLevel();
}

void ServiceScreensListener::AddMoreTurns(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->AddMoreTurns();
}

void ServiceScreensListener::AcceptChallenge(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->AcceptChallenge();
}

void ServiceScreensListener::ShowHome(World& world) {
    if (UICanvas* canvas = UICanvas::Instance(world)) canvas->SetState(UICanvas::UIState::Home);
}
