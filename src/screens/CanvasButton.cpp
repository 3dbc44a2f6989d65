/*
 * Hooks Perform to the click of the button on the same object and passes each tap to the canvas or
 * the adverts, as chosen by the action field. The hook is made once at start and undone on
 * destroy.
 */
#include "screens/CanvasButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "screens/UICanvas.h"
#include "services/TimedAds.h"

void CanvasButton::Fields(FieldVisitor& v) {
    v.Field("action", action);
    v.Field("state", state);
    v.Field("mode", mode);
    v.Field("tag", tag);
}

void CanvasButton::OnStart() {
    Button* button = gameObject().Get<Button>();
    // With no Button the object stays unbound, and OnDestroy then has nothing to undo.
    if (!button || bound_) return;
    listener_ = button->onClick.AddListener([this] { Perform(); }, this);
    bound_ = true;
}

void CanvasButton::OnDestroy() {
    if (!bound_) return;
    // The listener captures this, so it must not outlive the object; the button itself may already
    // be gone.
    if (Button* button = gameObject().Get<Button>()) button->onClick.RemoveListener(listener_);
}

void CanvasButton::Perform() {
    UICanvas* ui = UICanvas::Instance(world());
    // Without a canvas every action is dropped, even Rewarded, which does not use it.
    if (!ui) return;
    switch (action) {
    case Action::SetState:
        ui->SetState(state);
        break;
    case Action::NextLevel:
        ui->OnNextLevelButtonClick();
        break;
    case Action::RestartLevel:
        ui->RestartLevel();
        break;
    case Action::AddMoreTurns:
        ui->AddMoreTurns();
        break;
    case Action::SkipLevel:
        ui->SkipLevel();
        break;
    case Action::SkipBonusLevel:
        ui->SkipBonusLevel();
        break;
    case Action::SetGameMode:
        ui->SetGameMode(mode);
        break;
    case Action::ShowStore:
        ui->ShowStore();
        break;
    case Action::Rewarded:
        if (TimedAds* ads = TimedAds::Instance(world())) ads->ShowRewarded(tag);
        break;
    case Action::ContinueAfterChallenge:
        ui->ContinueAfterChallenge();
        break;
    case Action::SkipBonusCount:
        ui->SkipBonusCount();
        break;
    case Action::ShareResult:
        ui->ShareResult();
        break;
    }
}
