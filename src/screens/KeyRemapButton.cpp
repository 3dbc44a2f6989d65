/*
 * Turns a row's button press into a wait for a key, held as the row's action in the world's
 * `KeyBindings::capturing`. The rows share that one slot, and each compares it with its own action
 * to know whether it is waiting. No event reports a new key, so OnFrame polls the bindings and
 * rewrites the label when its text differs.
 */
#include "screens/KeyRemapButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/LocalizationManager.h"

void KeyRemapButton::Fields(FieldVisitor& v) {
    v.Field("action", action);
    v.Field("label", label);
    v.Field("textKey", textKey);
    v.Field("waitingTextKey", waitingTextKey);
}

void KeyRemapButton::OnCreate() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.AddListener([this] { Press(); }, this);
}

void KeyRemapButton::OnDestroy() {
    if (Button* button = gameObject().Get<Button>()) button->onClick.RemoveListenersOf(this);
}

// A wait is not left running behind a closed panel.
void KeyRemapButton::OnDisable() {
    // Clears the slot only if it holds this row's action; without the test, hiding one row would
    // cancel another's wait.
    if (Waiting()) KeyBindings::Of(world()).capturing.reset();
}

bool KeyRemapButton::Waiting() const {
    return KeyBindings::Of(world()).capturing == action;
}

void KeyRemapButton::Press() {
    KeyBindings& bindings = KeyBindings::Of(world());
    // A second press cancels. Pressing Down's row while Up's waits simply moves the wait to Down.
    if (Waiting())
        bindings.capturing.reset();
    else
        bindings.capturing = action;
}

std::string KeyRemapButton::Text() const {
    if (Waiting()) return LocalizationManager::GetLocalizedString(world(), waitingTextKey);
    return LocalizationManager::Format(LocalizationManager::GetLocalizedString(world(), textKey),
                                       {KeyBindings::Of(world()).KeyFor(action)});
}

// Another row's choice can take this row's key, so the text follows the bindings every frame.
void KeyRemapButton::OnFrame() {
    if (Button* button = gameObject().Get<Button>()) button->backKey = Waiting();
    if (Label* l = label.get()) {
        const std::string text = Text();
        if (l->text != text) l->SetText(text);
    }
}
