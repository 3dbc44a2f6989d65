/*
 * Keeps the undo control's visibility in step with the undo history and turns clicks and key
 * presses into undo requests. Both routes end in Press, which only files a request with
 * UndoHistory and moves nothing on the board itself.
 */
#include "screens/UndoButton.h"

#include "board/UndoHistory.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

void UndoButton::Fields(FieldVisitor& v) {
    v.Field("button", button);
}

void UndoButton::OnCreate() {
    if (Button* b = button.get()) b->onClick.AddListener([this] { Press(); }, this);
}

void UndoButton::OnDestroy() {
    // The listener captures this, so it must go before the object does, or a later click would
    // call into a destroyed one.
    if (Button* b = button.get()) b->onClick.RemoveListenersOf(this);
}

void UndoButton::OnFrame() {
    ShowState();
    if (!Engine::HasCurrent()) return;
    for (const KeyPress& key : Engine::Current().input().Keys())
        if (IsUndoKey(key)) Press();
}

bool UndoButton::IsUndoKey(const KeyPress& key) {
    return key.name == "Backspace" || key.name == "Pad Y" || (key.ctrl && key.name == "Z");
}

// Shown only while there is a step to take back: a greyed control at a
// level's start read as one that was broken, and still took the focus.
void UndoButton::ShowState() {
    Button* b = button.get();
    if (!b) return;
    const UndoHistory& history = UndoHistory::Of(world());
    const bool shown = history.Offered() && history.Steps() > 0;
    if (b->gameObject().ActiveSelf() != shown) b->gameObject().SetActive(shown);
}

// Refreshes the visibility first because the history may have changed since the last frame's
// check. The request is made only if the control is then really on screen.
bool UndoButton::Press() {
    ShowState();
    return ControlShown() && UndoHistory::Of(world()).Request();
}

bool UndoButton::ControlShown() const {
    const Button* b = button.get();
    return enabled() && gameObject().ActiveInHierarchy() && b && b->gameObject().ActiveInHierarchy();
}

UndoButton* UndoButton::Find(const World& world) {
    return world.FindFirst<UndoButton>();
}
