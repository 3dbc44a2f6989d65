/*
 * Shows and hides a confirmation card by switching its panel, with one button wired to hide it and
 * the other to ask the engine to quit.
 */
#include "screens/QuitConfirm.h"

#include "platform/core/FieldVisitor.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

void QuitConfirm::Fields(FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("quitButton", quitButton);
    v.Field("stayButton", stayButton);
}

void QuitConfirm::OnCreate() {
    if (Button* quit = quitButton.get()) quit->onClick.AddListener([this] { Quit(); }, this);
    if (Button* stay = stayButton.get()) stay->onClick.AddListener([this] { Hide(); }, this);
}

void QuitConfirm::OnDestroy() {
    if (Button* quit = quitButton.get()) quit->onClick.RemoveListenersOf(this);
    if (Button* stay = stayButton.get()) stay->onClick.RemoveListenersOf(this);
}

void QuitConfirm::Show() {
    if (GameObject* card = panel.get()) card->SetActive(true);
}

void QuitConfirm::Hide() {
    if (GameObject* card = panel.get()) card->SetActive(false);
}

// ActiveInHierarchy takes the parents into account, so this stays false after Show while an object
// above the card is inactive.
bool QuitConfirm::Shown() const {
    const GameObject* card = panel.get();
    return card && card->ActiveInHierarchy();
}

// The run ends where the window's loop next looks; everything is saved as it changes.
void QuitConfirm::Quit() {
    // Without a current engine there is no run to end, and the press does nothing.
    if (Engine::HasCurrent()) Engine::Current().Quit();
}
