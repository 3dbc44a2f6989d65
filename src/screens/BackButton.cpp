#include "screens/BackButton.h"

#include "board/SwipeDirection.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiControls.h"
#include "screens/FocusNavigator.h"
#include "screens/QuitConfirm.h"
#include "screens/UICanvas.h"

GameObject* BackButton::TopControl(World& world) {
    for (Button* b : UiControls::ReachableTopFirst(world))
        if (b->backKey) return &b->gameObject();
    return nullptr;
}

bool BackButton::Press(World& world) {
    UICanvas* ui = UICanvas::Instance(world);
    if (!ui) return false;
    if (FocusNavigator* focus = FocusNavigator::Instance(world); focus && focus->PutAwayOverBoard())
        return true;
    if (GameObject* control = TopControl(world)) {
        control->Get<Button>()->Click();
        return true;
    }
    // A screen over the board that offers no way back (an advert still
    // counting, chests still to open) keeps the key to itself, as does a won
    // board whose finish screen is about to come.
    if (SwipeDirection::Held(world) || UICanvas::FinishScreenPending(world)) return true;
    using S = UICanvas::UIState;
    if (UICanvas::CurrentState(world) == S::Ingame) {
        ui->SetState(S::Home);
    } else if (UICanvas::CurrentState(world) == S::Home) {
        QuitConfirm* confirm = world.FindFirst<QuitConfirm>();
        if (!confirm) return false;
        confirm->Show();
    }
    return true;
}
