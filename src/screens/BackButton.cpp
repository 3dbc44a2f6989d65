/*
 * Turns a back press into a UICanvas state change; without a canvas it reports that nothing was
 * left.
 */
#include "screens/BackButton.h"

#include "screens/UICanvas.h"

bool BackButton::Press() {
    UICanvas* ui = UICanvas::Instance();
    if (!ui) return false;
    using S = UICanvas::UIState;
    const S state = UICanvas::CurrentState();
    if (state == S::Home) return false;
    ui->SetState(state == S::Ingame ? S::Home : S::LastState);
    return true;
}
